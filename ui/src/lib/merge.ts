// The merge rule for partial records: plain records merge key by key,
// recursively; anything else (lists, scalars, null) replaces the base value.
// Keys only in the base keep their place; keys only in the patch follow them.

export function isPlainRecord(value: unknown): value is Record<string, unknown> {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return false;
  const proto = Object.getPrototypeOf(value);
  return proto === Object.prototype || proto === null;
}

// Sets an own member, also one named "__proto__" (JSON.parse makes those), which plain
// assignment would take as the prototype instead.
function setOwn(target: Record<string, unknown>, key: string, value: unknown): void {
  if (key === '__proto__') {
    Object.defineProperty(target, key, { value, enumerable: true, writable: true, configurable: true });
  } else {
    target[key] = value;
  }
}

/** A deep copy of JSON-like data (records and lists copied, other values shared). */
export function deepCopy<T>(value: T): T {
  if (Array.isArray(value)) return value.map((item) => deepCopy(item)) as T;
  if (isPlainRecord(value)) {
    const copy: Record<string, unknown> = {};
    for (const [key, item] of Object.entries(value)) setOwn(copy, key, deepCopy(item));
    return copy as T;
  }
  return value;
}

/** Merges a patch over a base into a new record; neither argument is changed. */
export function deepMerge<T>(base: T, patch: unknown): T {
  if (!isPlainRecord(base) || !isPlainRecord(patch)) {
    return (patch === undefined ? deepCopy(base) : deepCopy(patch)) as T;
  }
  const result: Record<string, unknown> = deepCopy(base);
  for (const [key, value] of Object.entries(patch)) {
    if (value === undefined) continue;
    const current = Object.prototype.hasOwnProperty.call(result, key) ? result[key] : undefined;
    setOwn(result, key, isPlainRecord(current) && isPlainRecord(value) ? deepMerge(current, value) : deepCopy(value));
  }
  return result as T;
}

/** Freezes a value and everything inside it. */
export function deepFreeze<T>(value: T): T {
  if (typeof value === 'object' && value !== null && !Object.isFrozen(value)) {
    Object.freeze(value);
    for (const item of Object.values(value)) deepFreeze(item);
  }
  return value;
}
