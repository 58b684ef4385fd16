// Qt's WebChannel client (qwebchannel.js), loaded as a classic script before the page's module.

interface QtWebChannelTransport {
  send(data: unknown): void;
  onmessage: ((message: { data: unknown }) => void) | null;
}

interface QtSignal<Args extends unknown[]> {
  connect(callback: (...args: Args) => void): void;
  disconnect(callback: (...args: Args) => void): void;
}

declare class QWebChannel {
  constructor(transport: QtWebChannelTransport, initCallback?: (channel: QWebChannel) => void);
  objects: Record<string, unknown>;
}

interface Window {
  qt?: { webChannelTransport?: QtWebChannelTransport };
  QWebChannel?: typeof QWebChannel;
}
