import { beforeEach, describe, expect, it, vi } from 'vitest';

const bridge = vi.hoisted(() => ({ invoke: vi.fn(), isNativeHost: vi.fn(() => true) }));
vi.mock('../bridge', () => ({ invoke: bridge.invoke, isNativeHost: bridge.isNativeHost }));

import { ClipboardHelper, clipboard, primarySelection } from './clipboard';

/** A host whose selections hold the texts given, as the native commands answer them. */
function host(selections: Record<string, string>, failing = new Set<string>()) {
  bridge.invoke.mockImplementation(async (command: string, args: { selection: string; text?: string }) => {
    if (failing.has(command)) throw 'There is no display to hold the clipboard.';
    if (command === 'plugin:clipboard|read_text') return selections[args.selection] ?? '';
    if (command === 'plugin:clipboard|write_text') {
      selections[args.selection] = args.text ?? '';
      return null;
    }
    throw `command ${command} not found`;
  });
  return selections;
}

beforeEach(() => {
  bridge.invoke.mockReset();
  bridge.isNativeHost.mockReturnValue(true);
});

describe('the clipboards in the app', () => {
  it('read and write the host selections: CLIPBOARD for the clipboard, PRIMARY for the selection', async () => {
    const held = host({ clipboard: 'copied in an editor', primary: 'selected in a browser' });
    expect(await clipboard.readText()).toBe('copied in an editor');
    expect(await primarySelection.readText()).toBe('selected in a browser');

    await clipboard.writeText('copied here');
    await primarySelection.writeSystemText('selected here');
    expect(held).toEqual({ clipboard: 'copied here', primary: 'selected here' });
  });

  it('an empty CLIPBOARD reads as empty, not as the last copy; a failing read gives the last text', async () => {
    host({});
    await clipboard.writeText('old copy');
    host({ clipboard: '' });
    expect(await clipboard.readText()).toBe('');

    await clipboard.writeText('kept');
    host({}, new Set(['plugin:clipboard|read_text', 'plugin:clipboard|write_text']));
    expect(await clipboard.readText()).toBe('kept');
    await expect(clipboard.writeSystemText('for others')).rejects.toBe('There is no display to hold the clipboard.');
    expect(await clipboard.readText()).toBe('for others');
  });

  it('in a plain browser PRIMARY lives only in memory', async () => {
    bridge.isNativeHost.mockReturnValue(false);
    primarySelection.offer('selected in the page');
    expect(await primarySelection.readText()).toBe('selected in the page');
    expect(bridge.invoke).not.toHaveBeenCalled();
  });
});

describe('offering a changing text', () => {
  it('writes one text at a time and skips the ones a newer text replaced before their turn', async () => {
    const writes: string[] = [];
    const finish: Array<() => void> = [];
    const helper = new ClipboardHelper(() => ({
      writeText: (text) => {
        writes.push(text);
        return new Promise<void>((resolve) => finish.push(resolve));
      },
    }));
    for (const text of ['a', 'ab', 'abc', 'abcd']) helper.offer(text);
    expect(writes).toEqual(['a']);
    expect(helper.lastText()).toBe('abcd');
    finish.shift()!();
    await vi.waitFor(() => expect(writes).toEqual(['a', 'abcd']));
    finish.shift()!();
    helper.offer('e');
    await vi.waitFor(() => expect(writes).toEqual(['a', 'abcd', 'e']));
  });

  it('a refused write does not stop the next one', async () => {
    const writes: string[] = [];
    const helper = new ClipboardHelper(() => ({
      writeText: async (text) => {
        writes.push(text);
        if (text === 'first') throw new Error('refused');
      },
    }));
    helper.offer('first');
    await vi.waitFor(() => expect(writes).toEqual(['first']));
    helper.offer('second');
    await vi.waitFor(() => expect(writes).toEqual(['first', 'second']));
  });
});
