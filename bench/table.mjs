// Puts what the benchmarks printed into one table. Reads, on standard input, the program's rows
// (bench/program.mjs: "measure | floor | harlune | ratio | target"), the link's rows
// (harlune_link_bench: "case | bare | link | ratio") and the drawing's line (bench/drawing.mjs:
// "... p50 X ms, p95 Y ms ..."), in any order; anything else is left out.
import { text } from 'node:stream/consumers';

// One frame at 60 Hz: a screen change should fit in it.
const FRAME = '< 16.7 ms';
const LINK_TARGETS = [[/round trip/i, '≤ 1.20 ×']];

function rowsOf(input) {
  const rows = [];
  for (const line of input.split('\n')) {
    const fields = line.split(' | ').map((field) => field.trim());
    const drawing = /p50 ([\d.]+) ms, p95 ([\d.]+) ms/.exec(line);
    if (fields.length === 5) {
      rows.push([fields[0], `floor ${fields[1]}`, fields[2], fields[3], fields[4]]);
    } else if (fields.length === 4 && fields[0] !== 'case') {
      const target = LINK_TARGETS.find(([pattern]) => pattern.test(fields[0]))?.[1] ?? '';
      rows.push([fields[0], `bare ${fields[1]}`, fields[2], fields[3], target]);
    } else if (drawing) {
      rows.push(['page drawing p50 (Chromium)', '', `${drawing[1]} ms`, '', '']);
      rows.push(['page drawing p95 (Chromium)', '', `${drawing[2]} ms`, '', FRAME]);
    }
  }
  return rows;
}

const header = ['measure', 'against', 'harlune', 'ratio', 'target'];
const rows = [header, ...rowsOf(await text(process.stdin))];
const widths = rows[0].map((_, column) => Math.max(...rows.map((row) => row[column].length)));
const line = (row) =>
  row
    .map((field, column) => field.padEnd(widths[column]))
    .join(' | ')
    .trimEnd();
process.stdout.write(`${line(rows[0])}\n${widths.map((width) => '-'.repeat(width)).join('-|-')}\n`);
for (const row of rows.slice(1)) {
  process.stdout.write(`${line(row)}\n`);
}
