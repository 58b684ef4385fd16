// Tolerant readers of the agent's check list and of what it recorded. Both come from outside and
// may be long: lists and texts are cut to what a window can show, a wrong-typed field is missing.

/** One check of the agent's `doctor` reply. */
export interface Check {
  status: string;
  title: string;
  detail: string;
  fix?: string;
}

export interface DoctorReply {
  status: string;
  checks: Check[];
}

/** A value typed in a field, as the agent describes it: never the value itself. */
export interface Descriptor {
  value_type?: string;
  length?: number;
}

/** One piece of what an event holds. */
export interface ContentItem {
  text?: string;
  image?: boolean;
  fields?: number;
  descriptor?: Descriptor;
}

/** One recorded event. */
export interface RecordedEvent {
  /** When it happened, in milliseconds since 1970. */
  at?: number;
  app?: string;
  kind?: string;
  target?: string;
  window_title?: string;
  content: ContentItem[];
}

export interface CapturedReply {
  events: RecordedEvent[];
}

/** The most rows a check list or a list of events shows. */
export const MAX_ROWS = 200;
/** The most content items one event shows. */
export const MAX_ITEMS = 20;
/** The longest text shown for one field; longer ones end with "…". */
export const MAX_TEXT = 2000;

type Fields = Record<string, unknown>;

function fieldsOf(value: unknown): Fields | undefined {
  return typeof value === 'object' && value !== null && !Array.isArray(value)
    ? (value as Fields)
    : undefined;
}

function cut(value: string): string {
  return value.length > MAX_TEXT ? `${value.slice(0, MAX_TEXT)}…` : value;
}

function text(value: unknown): string | undefined {
  return typeof value === 'string' ? cut(value) : undefined;
}

function count(value: unknown): number | undefined {
  return typeof value === 'number' && Number.isInteger(value) && value >= 0 ? value : undefined;
}

function list(value: unknown, most: number): unknown[] {
  return Array.isArray(value) ? value.slice(0, most) : [];
}

function readCheck(value: unknown): Check | undefined {
  const f = fieldsOf(value);
  if (!f) {
    return undefined;
  }
  const fix = text(f.fix);
  return {
    status: text(f.status) ?? '',
    title: text(f.title) ?? '',
    detail: text(f.detail) ?? '',
    ...(fix === undefined || fix === '' ? {} : { fix }),
  };
}

/** A reply without a list of checks reads as an empty list, its state as sent (or unknown). */
export function readDoctor(value: unknown): DoctorReply | undefined {
  const f = fieldsOf(value);
  if (!f) {
    return undefined;
  }
  const checks = list(f.checks, MAX_ROWS)
    .map(readCheck)
    .filter((check): check is Check => check !== undefined);
  return { status: text(f.status) ?? '', checks };
}

/** An event's time: an ISO 8601 text, or seconds since 1970. */
function time(value: unknown): number | undefined {
  if (typeof value === 'number' && Number.isFinite(value)) {
    return value * 1000;
  }
  if (typeof value === 'string') {
    const parsed = Date.parse(value);
    return Number.isNaN(parsed) ? undefined : parsed;
  }
  return undefined;
}

function readDescriptor(value: unknown): Descriptor | undefined {
  const f = fieldsOf(value);
  if (!f) {
    return undefined;
  }
  const descriptor: Descriptor = {};
  const valueType = text(f.value_type);
  const length = count(f.length);
  if (valueType !== undefined) {
    descriptor.value_type = valueType;
  }
  if (length !== undefined) {
    descriptor.length = length;
  }
  return descriptor;
}

function readItem(value: unknown): ContentItem | undefined {
  const f = fieldsOf(value);
  if (!f) {
    return undefined;
  }
  const item: ContentItem = {};
  const itemText = text(f.text);
  if (itemText !== undefined) {
    item.text = itemText;
  }
  if (f.image !== undefined && f.image !== null && f.image !== false) {
    item.image = true;
  }
  const fields = Array.isArray(f.fields) ? f.fields.length : count(f.fields);
  if (fields !== undefined) {
    item.fields = fields;
  }
  const descriptor = readDescriptor(f.descriptor);
  if (descriptor) {
    item.descriptor = descriptor;
  }
  return item;
}

function readEvent(value: unknown): RecordedEvent | undefined {
  const f = fieldsOf(value);
  if (!f) {
    return undefined;
  }
  const content = list(f.content, MAX_ITEMS)
    .map(readItem)
    .filter((item): item is ContentItem => item !== undefined);
  const event: RecordedEvent = { content };
  const at = time(f.ts);
  if (at !== undefined) {
    event.at = at;
  }
  for (const key of ['app', 'kind', 'target', 'window_title'] as const) {
    const value = text(f[key]);
    if (value !== undefined) {
      event[key] = value;
    }
  }
  return event;
}

export function readCaptured(value: unknown): CapturedReply | undefined {
  const f = fieldsOf(value);
  if (!f) {
    return undefined;
  }
  const events = list(f.events, MAX_ROWS)
    .map(readEvent)
    .filter((event): event is RecordedEvent => event !== undefined);
  return { events };
}
