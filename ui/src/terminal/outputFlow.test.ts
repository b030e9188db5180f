import { describe, expect, it } from 'vitest';
import { OutputFlow } from './outputFlow';

function gatedFlow() {
  const sent: Array<[number, number]> = [];
  const gates: Array<{ ok: () => void; fail: () => void }> = [];
  const flow = new OutputFlow(
    (ptyId, length) =>
      new Promise<void>((resolve, reject) => {
        sent.push([ptyId, length]);
        gates.push({ ok: resolve, fail: () => reject('PTY not found') });
      }),
  );
  const settle = () => new Promise((r) => setTimeout(r, 0));
  return { flow, sent, gates, settle };
}

describe('output acknowledgements', () => {
  it('one call per terminal on its way; what comes meanwhile is summed into the next', async () => {
    const { flow, sent, gates, settle } = gatedFlow();
    flow.acknowledge(1, 10);
    flow.acknowledge(1, 20);
    flow.acknowledge(1, 30);
    flow.acknowledge(2, 5); // another terminal does not wait behind the first
    expect(sent).toEqual([
      [1, 10],
      [2, 5],
    ]);
    expect(flow.unsent(1)).toBe(50);
    gates[0].ok();
    await settle();
    expect(sent.at(-1)).toEqual([1, 50]);
    // A failed call (the terminal has gone) does not stop the ones after it.
    flow.acknowledge(1, 7);
    gates[2].fail();
    await settle();
    expect(sent.at(-1)).toEqual([1, 7]);
    flow.acknowledge(1, 0);
    flow.acknowledge(1, -3);
    expect(sent).toHaveLength(4);
  });

  it('screen claims are counted per terminal and each release counts once', () => {
    const { flow } = gatedFlow();
    const a = flow.claimScreen(3);
    const b = flow.claimScreen(3);
    a();
    a();
    expect(flow.screenClaimed(3)).toBe(true);
    b();
    expect(flow.screenClaimed(3)).toBe(false);
    expect(flow.screenClaimed(4)).toBe(false);
  });
});
