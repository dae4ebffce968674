// The simulator's clock: real time plus an adjustable skew, so tests can pretend the
// server's clock runs ahead of or behind the panel's. Every server time stamp
// (Date headers, serverNow, token expiry) comes from here.
export class SimClock {
  constructor(skewMs = 0) {
    this.skewMs = skewMs;
  }
  now() {
    return Date.now() + this.skewMs;
  }
  nowSec() {
    return Math.floor(this.now() / 1000);
  }
  httpDate() {
    return new Date(this.now()).toUTCString();
  }
  iso(ms = this.now()) {
    return new Date(ms).toISOString();
  }
}
