// The console's icons as data: line shapes on a 24 by 24 grid, drawn stroked in the text colour.
// The sidebar builds them as SVG elements one attribute at a time; nothing here is markup.

export type IconShape =
  | { kind: 'path'; d: string }
  | { kind: 'rect'; x: number; y: number; width: number; height: number; rx: number }
  | { kind: 'circle'; cx: number; cy: number; r: number }
  | { kind: 'ellipse'; cx: number; cy: number; rx: number; ry: number };

const p = (d: string): IconShape => ({ kind: 'path', d });
const rect = (x: number, y: number, width: number, height: number, rx = 0): IconShape => ({
  kind: 'rect',
  x,
  y,
  width,
  height,
  rx,
});
const circle = (cx: number, cy: number, r: number): IconShape => ({ kind: 'circle', cx, cy, r });
const ellipse = (cx: number, cy: number, rx: number, ry: number): IconShape => ({
  kind: 'ellipse',
  cx,
  cy,
  rx,
  ry,
});

const DOCUMENT = p('M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z');
const DOCUMENT_FOLD = p('M14 3v5h5');
const BRAIN = [
  p('M11 4a3 3 0 0 0-3.5 2.5A3 3 0 0 0 5 11a3 3 0 0 0 1 5 3 3 0 0 0 5 3z'),
  p('M13 4a3 3 0 0 1 3.5 2.5A3 3 0 0 1 19 11a3 3 0 0 1-1 5 3 3 0 0 1-5 3z'),
];

export const CONSOLE_ICONS: Readonly<Record<string, readonly IconShape[]>> = {
  agents: [
    rect(4, 8, 16, 12, 3),
    p('M12 8V5'),
    circle(12, 4, 1),
    circle(9, 13, 1),
    circle(15, 13, 1),
    p('M9 17h6'),
  ],
  approvals: [circle(12, 12, 9), p('m8 12 3 3 5-6')],
  audit: [rect(5, 4, 14, 17, 2), p('M9 4V3h6v1'), p('M9 10h6M9 14h6M9 18h3')],
  billing: [rect(3, 6, 18, 13, 2), p('M3 10h18'), p('M7 15h4')],
  blindfold: [p('M2 12s3.5-7 10-7 10 7 10 7-3.5 7-10 7S2 12 2 12z'), p('M4 4l16 16')],
  brain: BRAIN,
  charter: [DOCUMENT, DOCUMENT_FOLD, p('M9 13h6M9 17h6')],
  chat: [p('M21 12a8 8 0 0 1-11.6 7.1L4 20l1-4.6A8 8 0 1 1 21 12z')],
  claude: [
    p(
      'M12 3v4M12 17v4M3 12h4M17 12h4M5.6 5.6l2.8 2.8M15.6 15.6l2.8 2.8M5.6 18.4l2.8-2.8M15.6 8.4l2.8-2.8',
    ),
  ],
  connections: [
    p('M10 14a4 4 0 0 0 5.7 0l3-3a4 4 0 0 0-5.7-5.7l-1 1'),
    p('M14 10a4 4 0 0 0-5.7 0l-3 3a4 4 0 0 0 5.7 5.7l1-1'),
  ],
  data: [
    ellipse(12, 5, 8, 3),
    p('M4 5v14c0 1.7 3.6 3 8 3s8-1.3 8-3V5'),
    p('M4 12c0 1.7 3.6 3 8 3s8-1.3 8-3'),
  ],
  discover: [circle(12, 12, 9), p('m15.5 8.5-2 5-5 2 2-5z')],
  fleet: [p('m12 3 9 5-9 5-9-5z'), p('m3 12.5 9 5 9-5'), p('m3 16.5 9 5 9-5')],
  goals: [circle(12, 12, 9), circle(12, 12, 5), circle(12, 12, 1)],
  inbox: [p('M3 13h5l1.5 3h5l1.5-3h5'), p('M5.5 5h13L21 13v6a1 1 0 0 1-1 1H4a1 1 0 0 1-1-1v-6z')],
  live: [p('M3 12h4l3-8 4 16 3-8h4')],
  mail: [rect(3, 5, 18, 14, 2), p('m3 7 9 6 9-6')],
  meetings: [rect(3, 5, 18, 16, 2), p('M3 10h18M8 3v4M16 3v4')],
  memory: [p('M6 3h12v18l-6-4-6 4z')],
  models: [p('m12 3 8 4.5v9L12 21l-8-4.5v-9z'), p('m4 7.5 8 4.5 8-4.5M12 12v9')],
  mybrain: [...BRAIN, circle(12, 12, 1)],
  org: [
    rect(9, 3, 6, 5, 1),
    rect(3, 16, 6, 5, 1),
    rect(15, 16, 6, 5, 1),
    p('M12 8v4M6 16v-4h12v4'),
  ],
  overview: [
    rect(3, 3, 7, 7, 1),
    rect(14, 3, 7, 7, 1),
    rect(3, 14, 7, 7, 1),
    rect(14, 14, 7, 7, 1),
  ],
  people: [
    circle(9, 8, 4),
    p('M2 21a7 7 0 0 1 14 0'),
    p('M16 4a4 4 0 0 1 0 8'),
    p('M22 21a7 7 0 0 0-4-6.3'),
  ],
  policy: [DOCUMENT, DOCUMENT_FOLD, p('m9 14 2 2 4-4')],
  privacy: [rect(5, 11, 14, 10, 2), p('M8 11V7a4 4 0 0 1 8 0v4')],
  process: [
    circle(6, 6, 3),
    circle(18, 18, 3),
    p('M9 6h6a3 3 0 0 1 3 3v6'),
    p('M6 9v6a3 3 0 0 0 3 3h6'),
  ],
  quality: [p('m12 3 2.8 5.7 6.2.9-4.5 4.4 1 6.2L12 17.3l-5.5 2.9 1-6.2L3 9.6l6.2-.9z')],
  roles: [rect(3, 5, 18, 14, 2), circle(9, 11, 2), p('M6 16a3 3 0 0 1 6 0M14 10h4M14 14h3')],
  routines: [circle(12, 12, 9), p('M12 7v5l3 2')],
  security: [p('M12 3 4 6v6c0 5 3.4 8.3 8 9 4.6-.7 8-4 8-9V6z')],
  setup: [
    p('M4 6h10M18 6h2M4 12h4M12 12h8M4 18h12'),
    circle(16, 6, 2),
    circle(10, 12, 2),
    circle(18, 18, 2),
  ],
  skills: [p('M13 2 4 14h7l-1 8 9-12h-7z')],
  support: [
    circle(12, 12, 9),
    circle(12, 12, 4),
    p('m5.6 5.6 3.6 3.6M14.8 14.8l3.6 3.6M18.4 5.6l-3.6 3.6M9.2 14.8l-3.6 3.6'),
  ],
  team: [
    circle(12, 8, 3),
    p('M6.5 20a5.5 5.5 0 0 1 11 0'),
    circle(5, 10, 2),
    p('M2 18a3 3 0 0 1 4-2.8'),
    circle(19, 10, 2),
    p('M22 18a3 3 0 0 0-4-2.8'),
  ],
  threads: [
    p('M14 9a2 2 0 0 1-2 2H6l-3 3V5a2 2 0 0 1 2-2h7a2 2 0 0 1 2 2z'),
    p('M18 9h1a2 2 0 0 1 2 2v10l-3-3h-6a2 2 0 0 1-2-2v-1'),
  ],
  traces: [circle(5, 6, 1.5), circle(5, 12, 1.5), circle(5, 18, 1.5), p('M9 6h12M9 12h12M9 18h12')],
  value: [p('m3 17 6-6 4 4 8-8'), p('M14 7h7v7')],
  workstation: [rect(3, 4, 18, 12, 2), p('M8 20h8M12 16v4')],
};
