// The English table: complete, and the reference every other language falls back to.

import { assistantOverlay } from './assistantOverlay';
import { contactPreferences } from './contactPreferences';
import { appName, common, windowTitle } from './core';
import { displayTab } from './displayTab';
import { effects } from './effects';
import { feedbackDialog } from './feedbackDialog';
import { onboarding } from './onboarding';
import { presetBar } from './presetBar';
import { secretVault } from './secretVault';
import { settings } from './settings';
import { shaderDesigner } from './shaderDesigner';
import { statusBar } from './statusBar';
import { tabBar } from './tabBar';
import { terminalPane } from './terminalPane';
import { themeDesigner } from './themeDesigner';

export const en = {
  appName,
  windowTitle,
  common,
  statusBar,
  assistantOverlay,
  secretVault,
  displayTab,
  terminalPane,
  tabBar,
  presetBar,
  settings,
  onboarding,
  feedbackDialog,
  contactPreferences,
  effects,
  shaderDesigner,
  themeDesigner,
};
