// The demo world: coachings, teachers, courses, batches, students and live tests.
// Plain data; world.mjs turns it into runs and indexes.

export const DEMO_PASSWORD = 'quillbay-demo';

export const COMPANIES = [
  { id: 'co-sunrise', name: 'Sunrise Coaching Centre' },
  { id: 'co-lakeview', name: 'Lakeview Academy' },
  { id: 'co-oldtown', name: 'Old Town Tutorials' },
];

// Permissions come as a list for some accounts and as text for others, as the platform
// issues both.
export const USERS = [
  {
    id: 'u-asha', email: 'asha.verma@quillbay.test', name: 'Asha Verma', nameClaim: 'name', confirmed: true,
    memberships: [
      { companyId: 'co-sunrise', roleName: 'Teacher', permissions: ['TLVH', 'TQBK'] },
      { companyId: 'co-lakeview', roleName: 'Head Teacher', permissions: 'TTSM, TRPT' },
      { companyId: 'co-oldtown', roleName: 'Teacher', permissions: ['TLVH'], isActive: false },
    ],
    note: 'two coachings (and one inactive)',
  },
  {
    id: 'u-karan', email: 'karan.shah@quillbay.test', name: 'Karan Shah', nameClaim: 'user_metadata', confirmed: true,
    memberships: [{ companyId: 'co-sunrise', roleName: 'Coordinator', permissions: ['*'] }],
    note: 'second host in Sunrise, name in user_metadata',
  },
  {
    id: 'u-dev', email: 'dev.iyer@quillbay.test', name: 'Dev Iyer', nameClaim: 'name', confirmed: true,
    memberships: [{ companyId: 'co-sunrise', roleName: 'Assistant', permissions: 'TQBK TRPT' }],
    note: 'no live-host permission',
  },
  {
    id: 'u-noor', email: 'noor.khan@quillbay.test', name: 'Noor Khan', nameClaim: 'name', confirmed: true,
    memberships: [],
    note: 'no coaching',
  },
  {
    id: 'u-meera', email: 'meera.pillai@quillbay.test', name: 'Meera Pillai', nameClaim: 'name', confirmed: false,
    memberships: [{ companyId: 'co-sunrise', roleName: 'Teacher', permissions: ['TLVH'] }],
    note: 'email not confirmed',
  },
];

export const COURSES = [
  { id: 'crs-phy', companyId: 'co-sunrise', title: 'JEE Physics 2026' },
  { id: 'crs-bio', companyId: 'co-sunrise', title: 'NEET Biology' },
  { id: 'crs-math', companyId: 'co-sunrise', title: 'Class 10 Mathematics' },
  { id: 'crs-eng', companyId: 'co-lakeview', title: 'Spoken English' },
  { id: 'crs-hin', companyId: 'co-lakeview', title: 'हिंदी साहित्य' },
];

// Long, non-Latin and CSV-unfriendly names on purpose: the panel and the report must cope.
const NAMES = [
  'Aarav Sharma', 'Diya Patel', 'Vihaan Gupta', 'Ananya Krishnamurthy-Venkataraman Subramaniam',
  'Ishaan Reddy', 'Saanvi Nair', 'Kabir Singh', 'Zoë Ångström', 'राहुल शर्मा', 'Meher Joshi',
  'Arjun Das', 'Priya Rao, Jr.', 'Rohan "Ace" D\'Souza', 'Fatima Sheikh', 'Nguyễn Thị Minh Khai',
  'Aditya Kulkarni', 'Kavya Menon', 'Siddharth Banerjee', 'Tanvi Deshpande', 'Yusuf Qureshi',
  'Sérgio Müller', 'Neha Agarwal', 'Omkar Patil', 'Riya Chatterjee', 'Harpreet Kaur Dhillon',
  'Aryan Mehta', 'Lakshmi Iyer', 'Dhruv Malhotra', 'Sneha Pillai', 'Manav Bhatt', 'அருண் குமார்',
  'Pooja Yadav', 'Vikram Choudhary', 'Ira Kapoor', 'Nikhil Saxena', 'Aisha Khan', 'Reyansh Jain',
  'Myra Sinha', 'Krishna Murthy', 'Tara Fernandes', 'Advait Joshi', 'Anika Bose', 'Parth Shah',
  'Sara Thomas', 'Ayaan Mirza', 'Jiya Arora', 'Rudra Pandey', 'Navya Hegde', 'Shaurya Verma',
  'Avni Mishra', 'Kian Dsouza', 'Mahira Ali', 'Atharv Naik', 'Kiara Sethi', 'Veer Rathore',
  'Aadhya Gowda', 'Ritvik Rao', 'Pari Tiwari', 'Yash Thakur', 'Anvi Goyal',
];

// Batch sizes per course; a course with no batches and a course with one are on purpose.
export const BATCHES = [
  { id: 'b-phy-ma', courseId: 'crs-phy', name: 'Morning A', size: 14 },
  { id: 'b-phy-mb', courseId: 'crs-phy', name: 'Morning B', size: 11 },
  { id: 'b-phy-we', courseId: 'crs-phy', name: 'Weekend Droppers', size: 8 },
  { id: 'b-bio-1', courseId: 'crs-bio', name: 'Batch 1', size: 9 },
  { id: 'b-bio-2', courseId: 'crs-bio', name: 'Batch 2 (Hinglish)', size: 7 },
  { id: 'b-math-ev', courseId: 'crs-math', name: 'Evening', size: 6 },
  { id: 'b-hin-1', courseId: 'crs-hin', name: 'साहित्य बैच', size: 5 },
];

// Course-wide students who are in no batch still take whole-course runs.
export const UNBATCHED = { 'crs-eng': 6, 'crs-math': 2 };

export function buildStudents() {
  let n = 0;
  const students = [];
  const byBatch = new Map();
  const byCourse = new Map();
  const add = (courseId, batchId) => {
    const s = { id: `st-${String(++n).padStart(3, '0')}`, name: NAMES[(n - 1) % NAMES.length], courseId, batchId };
    // Names repeat across big classes; a suffix keeps them apart as a real roster would.
    if (n > NAMES.length) s.name = `${s.name} ${Math.floor((n - 1) / NAMES.length) + 1}`;
    students.push(s);
    if (!byCourse.has(courseId)) byCourse.set(courseId, []);
    byCourse.get(courseId).push(s);
    if (batchId) {
      if (!byBatch.has(batchId)) byBatch.set(batchId, []);
      byBatch.get(batchId).push(s);
    }
  };
  for (const b of BATCHES) for (let i = 0; i < b.size; i++) add(b.courseId, b.id);
  for (const [courseId, count] of Object.entries(UNBATCHED)) for (let i = 0; i < count; i++) add(courseId, null);
  return { students, byBatch, byCourse };
}

const opts = (...texts) => texts.map((text, i) => ({ id: `o${i + 1}`, text }));

export const TESTS = [
  {
    id: 'lt-kinematics', companyId: 'co-sunrise', title: 'Kinematics Quick Check', courseIds: ['crs-phy'],
    subjectTitle: 'Physics', secondsPerQuestion: 20,
    auto: { autoReveal: false, autoNext: false, revealSeconds: 8, autoStartSeconds: 0 },
    questions: [
      { text: 'A ball is thrown straight up. What is its acceleration at the highest point?', type: 'SINGLE',
        options: opts('Zero', 'g, downwards', 'g, upwards', 'It depends on the speed'), correct: ['o2'] },
      { text: 'The picture shows a projectile. Which quantities stay constant during the flight (no air drag)?', type: 'MULTI',
        options: opts('Horizontal velocity', 'Vertical velocity', 'Acceleration', 'Speed'), correct: ['o1', 'o3'],
        media: 'projectile.png' },
      { text: 'A car goes from 0 to 20 m/s in 5 s. What is its acceleration in m/s²?', type: 'NUMERIC',
        correctNumeric: 4 },
      { text: 'Displacement can be larger than the distance travelled.', type: 'TRUE_FALSE',
        options: opts('True', 'False'), correct: ['o2'], media: 'displacement.png' },
      { passage: 'A train 150 m long passes a pole in 10 s and then crosses a bridge in 30 s, at the same speed.',
        text: 'How long is the bridge, in metres?', type: 'NUMERIC', correctNumeric: 300 },
      { text: 'Which graph has a slope equal to velocity?', type: 'SINGLE',
        options: opts('Velocity–time', 'Position–time', 'Acceleration–time'), correct: ['o2'], media: 'graph.svg' },
    ],
  },
  {
    id: 'lt-optics', companyId: 'co-sunrise', title: 'Optics Lightning Round', courseIds: ['crs-phy'],
    subjectTitle: 'Physics', secondsPerQuestion: 15,
    auto: { autoReveal: true, autoNext: true, revealSeconds: 5, autoStartSeconds: 60 },
    questions: [
      { text: 'A convex lens is also called a …', type: 'SINGLE', options: opts('Diverging lens', 'Converging lens'), correct: ['o2'],
        media: 'lens.svg' },
      { text: 'Light travels faster in glass than in air.', type: 'TRUE_FALSE', options: opts('True', 'False'), correct: ['o2'] },
      { text: 'Focal length of a lens of power +2 D, in centimetres?', type: 'NUMERIC', correctNumeric: 50 },
      { text: 'Which of these show total internal reflection?', type: 'MULTI',
        options: opts('Optical fibre', 'Mirage', 'Rainbow only', 'Plane mirror'), correct: ['o1', 'o2'] },
    ],
  },
  {
    id: 'lt-olympiad', companyId: 'co-sunrise', title: 'Science Olympiad Warm-up', courseIds: ['crs-phy', 'crs-bio'],
    subjectTitle: null, secondsPerQuestion: 25,
    auto: { autoReveal: true, autoNext: false, revealSeconds: 12, autoStartSeconds: 0 },
    questions: [
      { passage: 'Cells are the basic unit of life. Plant cells have a cell wall, a large vacuole and chloroplasts; animal cells do not.',
        text: 'Which structure is found in plant cells but not in animal cells?', type: 'SINGLE',
        options: opts('Nucleus', 'Cell membrane', 'Chloroplast', 'Mitochondrion'), correct: ['o3'], media: 'cell.png' },
      { text: 'SI unit of force?', type: 'SINGLE', options: opts('Joule', 'Newton', 'Pascal', 'Watt', 'Tesla', 'Ohm'), correct: ['o2'] },
      { text: 'How many chambers does the human heart have?', type: 'NUMERIC', correctNumeric: 4 },
      { text: 'Which are vector quantities?', type: 'MULTI', options: opts('Velocity', 'Mass', 'Force', 'Temperature', 'Momentum'),
        correct: ['o1', 'o3', 'o5'] },
      { text: 'Enzymes are proteins that speed up reactions.', type: 'TRUE_FALSE', options: opts('True', 'False'), correct: ['o1'] },
    ],
  },
  {
    id: 'lt-fractions', companyId: 'co-sunrise', title: 'Fractions & Decimals — Revision', courseIds: ['crs-math'],
    subjectTitle: 'Mathematics', secondsPerQuestion: 30,
    auto: { autoReveal: false, autoNext: false, revealSeconds: 8, autoStartSeconds: 0 },
    questions: [
      { text: 'Write 3/8 as a decimal.', type: 'NUMERIC', correctNumeric: 0.375, tolerance: 0.0005 },
      { text: 'Which fraction is the largest?', type: 'SINGLE', options: opts('2/3', '3/5', '5/8', '7/12'), correct: ['o1'] },
      { text: 'What share of the pie chart is blue, in percent?', type: 'NUMERIC', correctNumeric: 25, media: 'pie.svg' },
      { text: '0.1 + 0.2 = 0.3', type: 'TRUE_FALSE', options: opts('True', 'False'), correct: ['o1'] },
      { text: 'Which are equal to one half?', type: 'MULTI', options: opts('2/4', '0.5', '5/10', '1.2'), correct: ['o1', 'o2', 'o3'] },
      { text: '−7 + 2.5 = ?', type: 'NUMERIC', correctNumeric: -4.5 },
      { text: 'A recurring decimal can always be written as a fraction.', type: 'TRUE_FALSE', options: opts('True', 'False'), correct: ['o1'] },
      { text: 'Round 2.675 to two decimal places.', type: 'NUMERIC', correctNumeric: 2.68 },
    ],
  },
  {
    id: 'lt-english', companyId: 'co-lakeview', title: 'Everyday English: Tenses', courseIds: ['crs-eng'],
    subjectTitle: 'English', secondsPerQuestion: 20,
    auto: { autoReveal: true, autoNext: true, revealSeconds: 8, autoStartSeconds: 120 },
    questions: [
      { text: 'She ___ to school every day.', type: 'SINGLE', options: opts('go', 'goes', 'going', 'gone'), correct: ['o2'] },
      { text: '"I have been waiting for an hour" is in the present perfect continuous.', type: 'TRUE_FALSE',
        options: opts('True', 'False'), correct: ['o1'] },
      { text: 'Pick the past tense forms.', type: 'MULTI', options: opts('ran', 'swum', 'wrote', 'eaten'), correct: ['o1', 'o3'] },
    ],
  },
  {
    id: 'lt-hindi', companyId: 'co-lakeview', title: 'हिंदी व्याकरण: संधि', courseIds: ['crs-hin'],
    subjectTitle: 'हिंदी', secondsPerQuestion: 30,
    auto: { autoReveal: false, autoNext: false, revealSeconds: 10, autoStartSeconds: 0 },
    questions: [
      { passage: 'संधि दो वर्णों के मेल से होने वाले विकार को कहते हैं।', text: '"विद्यालय" का संधि-विच्छेद क्या है?', type: 'SINGLE',
        options: opts('विद्या + आलय', 'विद्य + आलय', 'विद्या + लय'), correct: ['o1'] },
      { text: 'संधि के कितने मुख्य भेद होते हैं?', type: 'NUMERIC', correctNumeric: 3 },
    ],
  },
];

// Past runs to seed, oldest first. Live ones (lobby, running) stay hostable by their teacher.
export const PAST_RUNS = [
  { testId: 'lt-kinematics', host: 'u-asha', batches: ['b-phy-ma', 'b-phy-mb'], daysAgo: 9, end: 'FINISHED' },
  { testId: 'lt-fractions', host: 'u-asha', wholeCourse: true, daysAgo: 6, end: 'FINISHED' },
  { testId: 'lt-olympiad', host: 'u-karan', wholeCourse: true, courses: ['crs-phy', 'crs-bio'], daysAgo: 4, end: 'FINISHED' },
  { testId: 'lt-kinematics', host: 'u-asha', batches: ['b-phy-we'], daysAgo: 3, end: 'CANCELLED', questions: 2 },
  { testId: 'lt-optics', host: 'u-asha', batches: ['b-phy-mb'], daysAgo: 1, end: 'FINISHED' },
  { testId: 'lt-fractions', host: 'u-karan', batches: ['b-math-ev'], hoursAgo: 2, end: 'RUNNING', questions: 3 },
  { testId: 'lt-kinematics', host: 'u-asha', batches: ['b-phy-ma'], hoursAgo: 1, end: 'LOBBY' },
  { testId: 'lt-hindi', host: 'u-asha', batches: ['b-hin-1'], daysAgo: 2, end: 'FINISHED' },
  { testId: 'lt-english', host: 'u-asha', wholeCourse: true, daysAgo: 5, end: 'CANCELLED', questions: 0 },
];
