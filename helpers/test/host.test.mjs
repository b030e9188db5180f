// The headless test host itself: it must end cleanly also while its terminals are still
// printing (its end once raced the terminals' deliveries and crashed now and then).

import assert from "node:assert/strict";
import { test } from "node:test";

import { makeHome, startHost } from "../testing/host.mjs";

test("the host ends with status 0 while its terminals print", async () => {
  const printing = (text) => `while :; do echo ${text}; sleep 0.0005; done`;
  for (let run = 0; run < 15; run++) {
    const home = makeHome();
    try {
      const host = await startHost(home.home, [
        ["one", printing("one")],
        ["two", printing("two")],
      ]);
      await new Promise((resolve) => setTimeout(resolve, 150));
      assert.equal(await host.stop(), 0, `run ${run + 1}`);
    } finally {
      home.remove();
    }
  }
});
