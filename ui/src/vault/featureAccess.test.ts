import { describe, expect, it } from 'vitest';
import { isFeatureAvailable, makeFeatureAvailableUnderAutomation } from '../services/features';

describe('Quick Secrets under automation', () => {
  it('becomes available only when the page runs under WebDriver', () => {
    expect(makeFeatureAvailableUnderAutomation('quickSecrets', { webdriver: false } as Navigator)).toBe(false);
    expect(makeFeatureAvailableUnderAutomation('quickSecrets', undefined)).toBe(false);
    expect(isFeatureAvailable('quickSecrets')).toBe(false);
    expect(makeFeatureAvailableUnderAutomation('quickSecrets', { webdriver: true } as Navigator)).toBe(true);
    expect([isFeatureAvailable('quickSecrets'), isFeatureAvailable('socialShare')]).toEqual([true, false]);
  });
});
