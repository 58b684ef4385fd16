// A started program's whole process tree, read from /proc: its members, their memory and how
// often their threads woke. Linux only.
import { readdirSync, readFileSync } from 'node:fs';

function readText(path) {
  try {
    return readFileSync(path, 'utf8');
  } catch {
    // The process or thread ended between the listing and the reading.
    return null;
  }
}

// The fields of `pid`'s stat after its command, from the state on: the command is cut off at its
// last closing parenthesis, as it may hold spaces and parentheses of its own.
function statOf(pid) {
  const stat = readText(`/proc/${pid}/stat`);
  return stat === null ? null : stat.slice(stat.lastIndexOf(')') + 2).split(' ');
}

function parentOf(pid) {
  const fields = statOf(pid);
  return fields === null ? null : Number(fields[1]);
}

// When the process started (clock ticks since boot): with the pid, it names one process, never a
// later one given the same number.
function startOf(pid) {
  const fields = statOf(pid);
  return fields === null ? null : fields[19];
}

function numbered(folder) {
  try {
    return readdirSync(folder).filter((name) => /^\d+$/.test(name)).map(Number);
  } catch {
    return [];
  }
}

/** `root` and every process descended from it. */
export function treeOf(root) {
  const children = new Map();
  for (const pid of numbered('/proc')) {
    const parent = parentOf(pid);
    if (parent !== null) {
      children.set(parent, [...(children.get(parent) ?? []), pid]);
    }
  }
  const tree = [];
  const open = [root];
  while (open.length > 0) {
    const pid = open.pop();
    tree.push(pid);
    open.push(...(children.get(pid) ?? []));
  }
  return tree;
}

function field(text, name) {
  const found = new RegExp(`^${name}:\\s+(\\d+)`, 'm').exec(text ?? '');
  return found ? Number(found[1]) : 0;
}

/** The proportional set size of the whole tree, in kB. */
export function treePss(root) {
  const pss = (pid) => field(readText(`/proc/${pid}/smaps_rollup`), 'Pss');
  return treeOf(root).reduce((sum, pid) => sum + pss(pid), 0);
}

/**
 * Every thread of the tree with the times it has been switched to so far, voluntary and not:
 * a map from "pid/tid" to the count.
 */
export function treeSwitches(root) {
  const counts = new Map();
  for (const pid of treeOf(root)) {
    for (const tid of numbered(`/proc/${pid}/task`)) {
      const status = readText(`/proc/${pid}/task/${tid}/status`);
      if (status !== null) {
        const switches =
          field(status, 'voluntary_ctxt_switches') + field(status, 'nonvoluntary_ctxt_switches');
        counts.set(`${pid}/${tid}`, switches);
      }
    }
  }
  return counts;
}

/**
 * The wake-ups between two readings of `treeSwitches`: what each thread gained, a thread born in
 * between counted whole. A thread that ended in between is not seen (its count is gone with it).
 */
export function wakeUpsBetween(before, after) {
  let sum = 0;
  for (const [thread, count] of after) {
    sum += count - (before.get(thread) ?? 0);
  }
  return sum;
}

/** The members of `root`'s tree as they are now, each named by its pid and start. */
export function members(root) {
  return treeOf(root).map((pid) => ({ pid, start: startOf(pid) }));
}

/** Those of `members` that are still the same processes and have not ended. */
export function stillRunning(given) {
  return given.filter(({ pid, start }) => {
    const fields = statOf(pid);
    return fields !== null && fields[0] !== 'Z' && fields[19] === start;
  });
}
