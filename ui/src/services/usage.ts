// Usage events. Views record events through `track`; the queue and its sender
// are attached later, so for now an event is accepted and dropped.

export type UsageProps = Record<string, unknown>;

export interface TrackOptions {
  immediate?: boolean;
}

export function track(event: string, props: UsageProps = {}, options: TrackOptions = {}): void {
  void event;
  void props;
  void options;
}
