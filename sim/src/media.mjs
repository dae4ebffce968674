// Question pictures, drawn at start-up. Served only from this fixed table by exact
// name, so a request path never reaches the file system.
import { deflateSync } from 'node:zlib';

const CRC_TABLE = (() => {
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  return t;
})();

function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const td = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(td));
  return Buffer.concat([len, td, crc]);
}

class Canvas {
  constructor(w, h, bg) {
    this.w = w;
    this.h = h;
    this.px = Buffer.alloc(w * h * 3);
    this.rect(0, 0, w, h, bg);
  }
  dot(x, y, [r, g, b]) {
    x = Math.round(x);
    y = Math.round(y);
    if (x < 0 || y < 0 || x >= this.w || y >= this.h) return;
    const i = (y * this.w + x) * 3;
    this.px[i] = r;
    this.px[i + 1] = g;
    this.px[i + 2] = b;
  }
  rect(x0, y0, w, h, c) {
    for (let y = y0; y < y0 + h; y++) for (let x = x0; x < x0 + w; x++) this.dot(x, y, c);
  }
  disc(cx, cy, r, c) {
    for (let y = -r; y <= r; y++) for (let x = -r; x <= r; x++) if (x * x + y * y <= r * r) this.dot(cx + x, cy + y, c);
  }
  ring(cx, cy, r, width, c) {
    for (let y = -r; y <= r; y++) {
      for (let x = -r; x <= r; x++) {
        const d = Math.sqrt(x * x + y * y);
        if (d <= r && d >= r - width) this.dot(cx + x, cy + y, c);
      }
    }
  }
  line(x0, y0, x1, y1, c, width = 3) {
    const steps = Math.ceil(Math.hypot(x1 - x0, y1 - y0));
    for (let i = 0; i <= steps; i++) {
      const t = steps ? i / steps : 0;
      this.disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, Math.floor(width / 2), c);
    }
  }
  png() {
    const raw = Buffer.alloc((this.w * 3 + 1) * this.h);
    for (let y = 0; y < this.h; y++) {
      raw[y * (this.w * 3 + 1)] = 0; // filter: none
      this.px.copy(raw, y * (this.w * 3 + 1) + 1, y * this.w * 3, (y + 1) * this.w * 3);
    }
    const ihdr = Buffer.alloc(13);
    ihdr.writeUInt32BE(this.w, 0);
    ihdr.writeUInt32BE(this.h, 4);
    ihdr[8] = 8; // bit depth
    ihdr[9] = 2; // colour type: RGB
    return Buffer.concat([
      Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
      chunk('IHDR', ihdr),
      chunk('IDAT', deflateSync(raw)),
      chunk('IEND', Buffer.alloc(0)),
    ]);
  }
}

const INK = [43, 39, 102];
const TEAL = [34, 176, 125];
const CORAL = [255, 126, 107];
const AMBER = [244, 183, 64];

function projectile() {
  const c = new Canvas(480, 300, [255, 255, 255]);
  c.line(20, 270, 460, 270, INK, 3);
  for (let x = 0; x <= 400; x += 16) {
    const y = 270 - (x * (400 - x)) / 180;
    c.disc(40 + x, y, 5, CORAL);
  }
  c.line(40, 270, 110, 190, TEAL, 4); // launch velocity
  c.line(240, 48, 320, 48, TEAL, 4); // horizontal velocity at the top
  c.line(240, 60, 240, 120, AMBER, 4); // g
  return c.png();
}

function cell() {
  const c = new Canvas(420, 300, [250, 250, 245]);
  c.rect(40, 30, 340, 240, [120, 190, 90]);
  c.rect(50, 40, 320, 220, [205, 235, 180]);
  c.disc(150, 150, 40, [150, 110, 190]); // nucleus
  c.disc(280, 160, 60, [180, 220, 240]); // vacuole
  for (const [x, y] of [[100, 80], [320, 70], [90, 230], [330, 240], [210, 230]]) c.disc(x, y, 14, [40, 150, 60]);
  return c.png();
}

// A winding path from A to B (the distance travelled) and the straight arrow between them
// (the displacement).
function displacement() {
  const c = new Canvas(480, 300, [255, 255, 255]);
  let prev = null;
  for (let t = 0; t <= 1.0001; t += 0.01) {
    const x = 60 + 360 * t;
    const y = 230 - 150 * Math.sin(Math.PI * t) - 40 * Math.sin(3 * Math.PI * t);
    if (prev) c.line(prev[0], prev[1], x, y, CORAL, 4);
    prev = [x, y];
  }
  c.line(60, 230, 420, 230, TEAL, 5);
  c.line(420, 230, 400, 218, TEAL, 5);
  c.line(420, 230, 400, 242, TEAL, 5);
  c.disc(60, 230, 9, INK);
  c.disc(420, 230, 9, INK);
  return c.png();
}

const svg = (body, w = 480, h = 300) =>
  Buffer.from(`<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}">` +
    `<rect width="100%" height="100%" fill="#fff"/>${body}</svg>\n`);

const graph = () => svg(
  '<path d="M40 260 H450 M40 260 V20" stroke="#2b2766" stroke-width="3" fill="none"/>' +
  '<path d="M40 240 L160 180 L280 180 L430 60" stroke="#ff7e6b" stroke-width="4" fill="none"/>' +
  '<text x="440" y="285" font-family="sans-serif" font-size="18" fill="#2b2766">t</text>' +
  '<text x="12" y="30" font-family="sans-serif" font-size="18" fill="#2b2766">x</text>');

const lens = () => svg(
  '<path d="M40 150 H440" stroke="#2b2766" stroke-width="2" stroke-dasharray="6 6"/>' +
  '<path d="M240 40 Q290 150 240 260 Q190 150 240 40 Z" fill="#80ede8" stroke="#2b2766" stroke-width="3"/>' +
  '<path d="M40 90 L240 90 L380 150 M40 210 L240 210 L380 150" stroke="#f4b740" stroke-width="3" fill="none"/>' +
  '<circle cx="380" cy="150" r="6" fill="#ff7e6b"/>');

const pie = () => svg(
  '<circle cx="240" cy="150" r="110" fill="#f4b740"/>' +
  '<path d="M240 150 L240 40 A110 110 0 0 1 350 150 Z" fill="#3b6fd8"/>' +
  '<path d="M240 150 L350 150 A110 110 0 0 1 240 260 Z" fill="#22b07d"/>', 480, 300);

export function buildMedia() {
  return new Map([
    ['projectile.png', { type: 'image/png', bytes: projectile() }],
    ['cell.png', { type: 'image/png', bytes: cell() }],
    ['displacement.png', { type: 'image/png', bytes: displacement() }],
    ['graph.svg', { type: 'image/svg+xml', bytes: graph() }],
    ['lens.svg', { type: 'image/svg+xml', bytes: lens() }],
    ['pie.svg', { type: 'image/svg+xml', bytes: pie() }],
  ]);
}
