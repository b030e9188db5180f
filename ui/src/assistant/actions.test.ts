import { describe, expect, it } from 'vitest';
import { actionButtonCaption, actionInputBytes, actionPreviewText, actionRequiresApproval, assessActionRisk, type AssistantAction } from './actions';

const run = (command: string): AssistantAction => ({ label: 'x', kind: 'command', command, sendEnter: true });
const typed = (command: string): AssistantAction => ({ label: 'x', kind: 'command', command, sendEnter: false });
const control = (name: string): AssistantAction => ({ label: 'x', kind: 'control', control: name as AssistantAction['control'] });

describe('risk rules', () => {
  it.each([
    [run('rm -rf build'), 'danger', true],
    [run('sudo rm -rf build'), 'danger', true],
    [run('sudo ls'), 'caution', true],
    [run('git checkout -- a.txt'), 'safe', true],
    [run('git restore --staged a.txt'), 'caution', true],
    [run('git log --format=oneline'), 'danger', true],
    [run('ls | wc -l'), 'caution', true],
    [run('pkill node'), 'safe', true],
    [run('Remove-Item build -Force -Recurse'), 'danger', true],
    [run('Remove-Item build -Recurse -Force'), 'danger', true],
    [run('Remove-Item build -Recurse'), 'safe', true],
    [run('npm install left-pad'), 'caution', true],
    [typed('rm -rf /'), 'safe', false],
    [control('enter'), 'caution', true],
    [control('ctrl+z'), 'caution', true],
    [control('tab'), 'safe', false],
    [control('ctrl+c'), 'safe', false],
  ])('%j is %s (review %s)', (action, level, review) => {
    const risk = assessActionRisk(action);
    expect([risk.level, risk.requiresApproval]).toEqual([level, review]);
    expect(actionRequiresApproval(action, false)).toBe(review);
    expect(actionRequiresApproval(action, true)).toBe(false);
  });

  it('button captions follow review and full permissions', () => {
    expect(actionButtonCaption(run('rm -rf build'), true)).toBe('runNow');
    expect(actionButtonCaption(run('ls'), false)).toBe('reviewAndRun');
    expect(actionButtonCaption(typed('ls'), false)).toBe('send');
    expect(actionButtonCaption(control('enter'), false)).toBe('review');
    expect(actionButtonCaption(control('enter'), true)).toBe('trigger');
  });
});

describe('input bytes', () => {
  it.each([
    [run(' ls '), 'ls\r'],
    [typed('ls'), 'ls'],
    [run(''), null],
    [run('echo hi\u000f'), null],
    [typed('echo \u009b31m'), null],
    [run('printf x\u007f'), null],
    [control('up'), '\x1b[A'],
    [control('ctrl+d'), '\x04'],
    [control('enter'), '\r'],
    [control('nope'), null],
  ])('%j gives %j', (action, bytes) => {
    expect(actionInputBytes(action)).toBe(bytes);
  });

  it('previews a control by its caption and a command by its text', () => {
    expect(actionPreviewText(control('left'))).toBe('Arrow Left');
    expect(actionPreviewText(run('ls -la'))).toBe('ls -la');
  });
});
