import { describe, expect, it } from 'vitest';
import {
  firstLeafTabId,
  flatLayout,
  gridLayout,
  leafTabIds,
  makeBranch,
  makeLeaf,
  nearnessOrder,
  normalizeSizes,
  pruneLayout,
  replaceTabInLayout,
  setBranchSizes,
  splitLayout,
  titlesMatch,
  type LayoutNode,
} from './layoutTree';

/** H(a,b) for a horizontal branch, V(...) for a vertical one, sizes after a colon. */
function shape(node: LayoutNode | null, withSizes = false): string {
  if (!node) return 'none';
  if (node.type === 'leaf') return node.tabId;
  const inner = node.children.map((c) => shape(c, withSizes)).join(',');
  const sizes = withSizes ? `:${node.sizes.join('/')}` : '';
  return `${node.orientation === 'horizontal' ? 'H' : 'V'}(${inner})${sizes}`;
}

const leaf = makeLeaf;
const H = (...children: LayoutNode[]) => makeBranch('horizontal', children);
const V = (...children: LayoutNode[]) => makeBranch('vertical', children);

describe('normalizeSizes', () => {
  it.each([
    [0, undefined, []],
    [-1, [50], []],
    [2, undefined, [50, 50]],
    [3, undefined, [33, 33, 33]],
    [2, [70, 30, 0], [50, 50]],
    [2, [4.4, 150], [10, 100]],
    [2, [62.6, 37.4], [63, 37]],
    [2, [Number.NaN, 40], [50, 40]],
  ])('%i children from %j', (count, sizes, expected) => {
    expect(normalizeSizes(count, sizes)).toEqual(expected);
  });
});

describe('pruneLayout', () => {
  it.each([
    ['no layout', null, ['a', 'b'], 'none'],
    ['fewer than two tabs', H(leaf('a'), leaf('b')), ['a'], 'none'],
    ['nothing pruned', H(leaf('a'), leaf('b')), ['a', 'b', 'c'], 'H(a,b)'],
    ['collapse to single leaf', H(leaf('a'), leaf('b')), ['a', 'c'], 'none'],
    ['branch with one child replaced by it', V(H(leaf('a'), leaf('b')), leaf('c')), ['a', 'c'], 'V(a,c)'],
    ['empty branch removed', V(H(leaf('a'), leaf('b')), leaf('c'), leaf('d')), ['c', 'd'], 'V(c,d)'],
    ['everything gone', H(leaf('a'), leaf('b')), ['x', 'y'], 'none'],
    ['second showing of a tab dropped', H(leaf('a'), leaf('b'), leaf('a')), ['a', 'b'], 'H(a,b)'],
  ])('%s', (_name, layout, tabs, expected) => {
    const result = pruneLayout(layout, tabs);
    expect(shape(result.layout)).toBe(expected);
    expect(result.visibleTabIds).toEqual(leafTabIds(result.layout));
  });

  it('gives equal sizes to a branch that lost children and keeps the sizes of one that did not', () => {
    const inner = H(leaf('a'), leaf('b'), leaf('c'));
    const layout = V(inner, leaf('d'));
    const resized = setBranchSizes(setBranchSizes(layout, layout.id, [70, 30]), inner.id, [20, 30, 50]);
    const result = pruneLayout(resized, ['a', 'c', 'd']);
    expect(shape(result.layout, true)).toBe('V(H(a,c):50/50,d):70/30');
  });
});

describe('replaceTabInLayout', () => {
  it.each([
    ['lone leaf takes the new tab', leaf('a'), 'zzz', 'n', 'n'],
    ['target replaced in nested branch', V(H(leaf('a'), leaf('b')), leaf('c')), 'b', 'n', 'V(H(a,n),c)'],
    ['no target uses the first leaf', V(H(leaf('a'), leaf('b')), leaf('c')), null, 'n', 'V(H(n,b),c)'],
    ['unknown target changes nothing', H(leaf('a'), leaf('b')), 'x', 'n', 'H(a,b)'],
  ])('%s', (_name, layout, target, newTab, expected) => {
    expect(shape(replaceTabInLayout(layout, target, newTab))).toBe(expected);
  });

  it('keeps the node id of the leaf it changes', () => {
    const single = leaf('a');
    expect(replaceTabInLayout(single, 'a', 'b').id).toBe(single.id);
  });
});

describe('splitLayout', () => {
  it.each([
    ['no layout: source and new tab', null, 'a', 'n', 'horizontal', null, 'H(a,n)'],
    ['no layout: fallback source', null, null, 'n', 'vertical', 'f', 'V(f,n)'],
    ['no layout: no source', null, null, 'n', 'vertical', null, 'none'],
    ['no layout: source is the new tab', null, 'n', 'n', 'vertical', null, 'none'],
    ['lone leaf', leaf('a'), 'a', 'n', 'vertical', null, 'V(a,n)'],
    ['same orientation nests instead of adding a third child', H(leaf('a'), leaf('b')), 'b', 'n', 'horizontal', null, 'H(a,H(b,n))'],
    ['other orientation nests too', H(leaf('a'), leaf('b')), 'a', 'n', 'vertical', null, 'H(V(a,n),b)'],
    ['no source splits the first leaf', V(H(leaf('a'), leaf('b')), leaf('c')), null, 'n', 'vertical', null, 'V(H(V(a,n),b),c)'],
    ['unknown source changes nothing', H(leaf('a'), leaf('b')), 'x', 'n', 'vertical', null, 'H(a,b)'],
  ] as const)('%s', (_name, layout, source, newTab, orientation, fallback, expected) => {
    expect(shape(splitLayout(layout, source, newTab, orientation, fallback))).toBe(expected);
  });

  it('gives the new branch equal sizes and fresh ids', () => {
    const layout = H(leaf('a'), leaf('b'));
    const split = splitLayout(layout, 'b', 'n', 'vertical');
    expect(shape(split, true)).toBe('H(a,V(b,n):50/50):50/50');
    const ids = new Set<string>();
    const collect = (n: LayoutNode) => {
      ids.add(n.id);
      if (n.type === 'branch') n.children.forEach(collect);
    };
    collect(split!);
    expect(ids.size).toBe(5);
  });
});

describe('flat and grid layouts', () => {
  it.each([
    [['a'], 2, 'none'],
    [['a', 'b'], 2, 'H(a,b):50/50'],
    [['a', 'b', 'c'], 2, 'V(H(a,b):50/50,c):50/50'],
    [['a', 'b', 'c', 'd', 'e'], 2, 'V(H(a,b):50/50,H(c,d):50/50,e):33/33/33'],
    [['a', 'b', 'c', 'd', 'e'], 3, 'V(H(a,b,c):33/33/33,H(d,e):50/50):50/50'],
    [['a', 'b', 'c'], 1, 'V(H(a,b):50/50,c):50/50'],
    [['a', 'b', 'c'], 9, 'H(a,b,c):33/33/33'],
  ])('grid of %j with %i columns', (ids, columns, expected) => {
    expect(shape(gridLayout(ids, columns), true)).toBe(expected);
  });

  it('flat layout needs two ids', () => {
    expect(flatLayout(['a'], 'vertical')).toBeNull();
    expect(shape(flatLayout(['c', 'd', 'b'], 'vertical'))).toBe('V(c,d,b)');
  });
});

describe('small helpers', () => {
  it('orders tabs by nearness to the active one', () => {
    const tabs = ['A', 'B', 'C', 'D', 'E'].map((id) => ({ id }));
    expect(nearnessOrder(tabs, 'C').map((t) => t.id)).toEqual(['C', 'D', 'B', 'E', 'A']);
    expect(nearnessOrder(tabs, 'missing').map((t) => t.id)).toEqual(['A', 'B', 'C', 'D', 'E']);
    expect(nearnessOrder(tabs, 'E').map((t) => t.id)).toEqual(['E', 'D', 'C', 'B', 'A']);
  });

  it('finds the first leaf and matches titles loosely', () => {
    expect(firstLeafTabId(V(H(leaf('a'), leaf('b')), leaf('c')))).toBe('a');
    expect(titlesMatch('  Build ', 'build')).toBe(true);
    expect(titlesMatch('Build', 'Build2')).toBe(false);
  });
});
