import { afterEach, describe, expect, it } from 'vitest';
import type { ShellInfo } from '../backend';
import {
  isProductSiteUrl,
  isTrustedDisplayUrl,
  mayEmbedWebsite,
  normalizeWebUrl,
  votePageDisplay,
  webPageDisplay,
} from '../services/webDisplays';
import { isIdleDetectionEnabled, resetWindowBridgeStore, useWindowBridgeStore } from '../stores/windowBridgeStore';
import { displayBlocks } from './displayBody';
import { defaultShellLabel, mergeShellOptions } from './shellOptions';
import { arrangeCounts } from './tabList';
import { submitWebPage } from './webPageForm';

const NOW = () => new Date('2026-01-02T03:04:05.000Z');

function info(defaultShell: string, shells: Array<[string, string]>): ShellInfo {
  return { defaultShell, availableShells: shells.map(([label, command]) => ({ label, command })), wslAvailable: false, platform: 'linux' };
}

describe('shell options', () => {
  const detected = info('/bin/bash', [
    ['bash', '/bin/bash'],
    [' zsh ', ' /bin/zsh '],
    ['', '/bin/empty-label'],
    ['no command', '  '],
    ['BASH again', '/BIN/BASH'],
    ['fish', '/usr/bin/fish'],
  ]).availableShells;

  it('keeps trimmed detected shells once each, by command ignoring case', () => {
    expect(mergeShellOptions(detected, [])).toEqual([
      { id: 'detected:/bin/bash', label: 'bash', command: '/bin/bash', source: 'detected' },
      { id: 'detected:/bin/zsh', label: 'zsh', command: '/bin/zsh', source: 'detected' },
      { id: 'detected:/usr/bin/fish', label: 'fish', command: '/usr/bin/fish', source: 'detected' },
    ]);
  });

  it('puts a custom profile with a detected command in that place and appends the others', () => {
    const merged = mergeShellOptions(detected, [
      { id: 'work', label: 'Work shell', command: '/usr/local/bin/work' },
      { id: ' z ', label: ' My zsh ', command: '/bin/zsh' },
      { id: '', label: 'No id', command: '/bin/x' },
      { id: 'nolabel', label: '  ', command: '/bin/y' },
      { id: 'nocmd', label: 'No command', command: '' },
    ]);
    expect(merged.map((o) => [o.id, o.label, o.source])).toEqual([
      ['detected:/bin/bash', 'bash', 'detected'],
      ['z', 'My zsh', 'custom'],
      ['detected:/usr/bin/fish', 'fish', 'detected'],
      ['work', 'Work shell', 'custom'],
    ]);
    // The menu's sections: the profile that took zsh's place comes first among the custom ones.
    expect(merged.filter((o) => o.source === 'custom').map((o) => o.label)).toEqual(['My zsh', 'Work shell']);
    expect(merged.filter((o) => o.source === 'detected').map((o) => o.label)).toEqual(['bash', 'fish']);
  });

  it('works with no shell information at all', () => {
    expect(mergeShellOptions(null, [{ id: 'a', label: 'A', command: 'a' }]).map((o) => o.source)).toEqual(['custom']);
    expect(mergeShellOptions(undefined, undefined)).toEqual([]);
  });

  it.each([
    ['default', info('/bin/bash', [['bash', '/bin/bash']]), 'bash'],
    ['', info('/bin/bash', [['bash', '/bin/bash']]), 'bash'],
    ['default', info('/bin/bash', [['bash', '/usr/bin/bash']]), null],
    ['default', null, null],
    ['/usr/bin/fish', info('/bin/bash', [['fish', '/usr/bin/fish']]), 'fish'],
    ['/opt/shell', info('/bin/bash', [['bash', '/bin/bash']]), '/opt/shell'],
  ])('the default shell label for %j', (configured, shellInfo, expected) => {
    const options = mergeShellOptions(shellInfo?.availableShells, []);
    expect(defaultShellLabel(configured, shellInfo, options)).toBe(expected);
  });
});

describe('arrange counts', () => {
  it.each([
    [0, []],
    [1, []],
    [2, [2]],
    [3, [2, 3]],
    [14, [2, 3, 4, 5, 6, 7, 8, 9, 10]],
  ])('%i tabs offer %j', (tabs, counts) => {
    expect(arrangeCounts(tabs)).toEqual(counts);
  });
});

describe('display body', () => {
  it('turns each line into one block', () => {
    const body = '# Title\r\n## Sub\n### Small\n\n   \n- one\n* two\n  # x\n#no-space\n#### four\n-not a bullet\nplain *text* [link](x)';
    expect(displayBlocks(body)).toEqual([
      { kind: 'heading', level: 1, text: 'Title' },
      { kind: 'heading', level: 2, text: 'Sub' },
      { kind: 'heading', level: 3, text: 'Small' },
      { kind: 'spacer' },
      { kind: 'spacer' },
      { kind: 'bullet', text: 'one' },
      { kind: 'bullet', text: 'two' },
      { kind: 'paragraph', text: '  # x' },
      { kind: 'paragraph', text: '#no-space' },
      { kind: 'paragraph', text: '#### four' },
      { kind: 'paragraph', text: '-not a bullet' },
      { kind: 'paragraph', text: 'plain *text* [link](x)' },
    ]);
  });

  it('shows nothing for a blank body', () => {
    expect(displayBlocks('')).toEqual([]);
    expect(displayBlocks(' \n\r\n ')).toEqual([]);
  });
});

describe('web addresses and web-page tabs', () => {
  it.each([
    ['  https://Example.com  ', 'https://example.com/'],
    ['http://127.0.0.1:8080/a b', 'http://127.0.0.1:8080/a%20b'],
    ['https://', null],
    ['ftp://example.com/', null],
    ['javascript:alert(1)', null],
    ['example.com', null],
    ['   ', null],
  ])('normalizeWebUrl(%j) is %j', (text, expected) => {
    expect(normalizeWebUrl(text)).toBe(expected);
  });

  it('knows the product site in both forms and its display documents', () => {
    expect(isProductSiteUrl('https://WWW.Harrowmint.app/x')).toBe(true);
    expect(isProductSiteUrl('http://harrowmint.app')).toBe(true);
    expect(isProductSiteUrl('https://harrowmint.app.evil.example/')).toBe(false);
    expect(isProductSiteUrl('ftp://harrowmint.app/')).toBe(false);
    expect(mayEmbedWebsite('https://www.harrowmint.app/dsp/vote.html', false)).toBe(true);
    expect(mayEmbedWebsite('https://example.com/', false)).toBe(false);
    expect(mayEmbedWebsite('https://example.com/', true)).toBe(true);
    expect(isTrustedDisplayUrl('https://www.harrowmint.app/dsp/test.md')).toBe(true);
    expect(isTrustedDisplayUrl('http://harrowmint.app/dsp/test.md')).toBe(false);
    expect(isTrustedDisplayUrl('https://harrowmint.app/featf/x')).toBe(false);
  });

  it('builds a web-page tab: key, title from the host without www., the content', () => {
    expect(webPageDisplay(' https://www.Example.org/docs ', '', null, [], NOW)).toEqual({
      key: 'web:https://www.example.org/docs',
      title: 'example.org',
      content: {
        key: 'web:https://www.example.org/docs',
        sourceUrl: 'https://www.example.org/docs',
        controlUrl: null,
        format: 'markdown',
        body: '',
        fetchedAt: '2026-01-02T03:04:05.000Z',
        launchUrl: 'https://www.example.org/docs',
      },
      focusOnOpen: true,
    });
    expect(webPageDisplay('https://example.org', '  Docs  ', ' k ', ['a', 'b'])).toMatchObject({
      key: 'k',
      title: 'Docs',
      content: { key: 'k', body: 'a\nb' },
    });
    expect(webPageDisplay('ftp://example.org')).toBeNull();
  });

  it('builds the vote page tab', () => {
    const display = votePageDisplay(NOW);
    expect(display.key).toBe('harrowmint-direct-vote-page');
    expect(display.title).toBe('Harrowmint Vote Page');
    expect(display.content.launchUrl).toBe('https://harrowmint.app/dsp/vote.html');
    expect(display.content.body.split('\n')).toHaveLength(5);
    expect(display.content.body.startsWith('# Harrowmint Vote Page\n\nThis tab was opened')).toBe(true);
  });

  it.each([
    ['ftp://example.com/', '', true, { outcome: 'invalid' }],
    ['https://', '', true, { outcome: 'invalid' }],
    ['https://example.com/', '', false, { outcome: 'not-embeddable', url: 'https://example.com/' }],
  ])('the web-page dialog refuses %j (title %j, any site %j)', (address, title, allowAny, expected) => {
    expect(submitWebPage(address, title, allowAny)).toEqual(expected);
  });

  it('the web-page dialog opens a page it may embed', () => {
    const result = submitWebPage('https://www.harrowmint.app/news', '', false, NOW);
    expect(result.outcome).toBe('open');
    expect(result.outcome === 'open' && result.display.title).toBe('harrowmint.app');
  });
});

describe('window bridge store', () => {
  afterEach(resetWindowBridgeStore);

  it('sets one tab at a time and replaces the whole map', () => {
    const store = useWindowBridgeStore.getState();
    expect(isIdleDetectionEnabled(useWindowBridgeStore.getState().tabSettings, 'a')).toBe(false);
    store.setTabIdleDetectionEnabled('a', true);
    store.setTabIdleDetectionEnabled('b', false);
    expect(useWindowBridgeStore.getState().tabSettings).toEqual({ a: { idleDetectionEnabled: true }, b: { idleDetectionEnabled: false } });
    expect(isIdleDetectionEnabled(useWindowBridgeStore.getState().tabSettings, 'a')).toBe(true);
    expect(isIdleDetectionEnabled(useWindowBridgeStore.getState().tabSettings, null)).toBe(false);
    expect(isIdleDetectionEnabled(useWindowBridgeStore.getState().tabSettings, 'toString')).toBe(false);
    store.replaceTabSettings({ c: { idleDetectionEnabled: true } });
    expect(useWindowBridgeStore.getState().tabSettings).toEqual({ c: { idleDetectionEnabled: true } });
  });
});
