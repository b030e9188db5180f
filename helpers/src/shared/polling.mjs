// The two polling loops on top of the read route: until a text shows, or until the output
// stays unchanged for a quiet window.

import { setTimeout as sleep } from "node:timers/promises";

function now() {
  return Math.floor(performance.now());
}

export function tailContains(tail, needle, ignoreCase) {
  return ignoreCase ? tail.toLowerCase().includes(needle.toLowerCase()) : tail.includes(needle);
}

// Polls `read()` (one read-route answer per call) until `settled(answer, elapsedMs)` gives
// a result; the first read always happens. Fails with `timedOut()` once `timeoutMs` has
// passed since the start. The two loops below take {read, timeoutMs, intervalMs, timedOut}.
async function poll({ read, settled, timeoutMs, intervalMs, timedOut }) {
  const started = now();
  for (;;) {
    const answer = await read();
    const result = settled(answer, now() - started);
    if (result !== undefined) return result;
    if (now() - started >= timeoutMs) throw new Error(timedOut());
    await sleep(intervalMs);
  }
}

function tailOf(answer) {
  return typeof answer?.text === "string" ? answer.text : "";
}

// Answers {elapsedMs, tab, text} of the read whose tail contains `needle`.
export function pollForText({ needle, ignoreCase, ...loop }) {
  return poll({
    ...loop,
    settled(answer, elapsedMs) {
      const text = tailOf(answer);
      if (!tailContains(text, needle, ignoreCase)) return undefined;
      return { elapsedMs, tab: answer?.tab, text };
    },
  });
}

// Answers {elapsedMs, tab, text} once the tab's signature (its lastUpdatedAtMs and the
// tail) has stayed the same for `quietMs`.
export function pollForQuiet({ quietMs, ...loop }) {
  let last;
  let stableSince = 0;
  return poll({
    ...loop,
    settled(answer, elapsedMs) {
      const text = tailOf(answer);
      const signature = `${answer?.tab?.lastUpdatedAtMs ?? 0}:${text}`;
      if (signature !== last) {
        last = signature;
        stableSince = elapsedMs;
      }
      if (elapsedMs - stableSince < quietMs) return undefined;
      return { elapsedMs, tab: answer?.tab, text };
    },
  });
}
