import { describe, expect, it } from 'vitest';
import {
  actionButtonCaption,
  actionInputBytes,
  actionPreviewText,
  actionRequiresApproval,
  assessActionRisk,
  normalizeCommandText,
  type AssistantAction,
} from './actions';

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

  // Forms the first rules of each level miss, and the order of the levels: every danger rule is tried
  // before any caution rule, so elevation, a redirection or a command before it never lowers a danger.
  it.each([
    ['rm -fr /', 'danger', 'This command can recursively and forcefully delete files.'],
    ['rm -r -f ~', 'danger', 'This command can recursively and forcefully delete files.'],
    ['rm --recursive --force build', 'danger', 'This command can recursively and forcefully delete files.'],
    ['rm -R --force build', 'danger', 'This command can recursively and forcefully delete files.'],
    ['/bin/rm -v -Rf build', 'danger', 'This command can recursively and forcefully delete files.'],
    ['rm -f a.txt', 'safe', 'This will run a single shell command in the active terminal.'],
    ['rm -r build', 'safe', 'This will run a single shell command in the active terminal.'],
    ['rm -r build; ls -f', 'safe', 'This will run a single shell command in the active terminal.'],
    ['rmdir -p a/b', 'safe', 'This will run a single shell command in the active terminal.'],
    ['dd if=/dev/zero of=/dev/sda bs=1M', 'danger', 'This command writes straight to a disk or device and can destroy its data.'],
    ['dd if=disk.img of=/dev/nvme0n1', 'danger', 'This command writes straight to a disk or device and can destroy its data.'],
    ['dd if=/dev/urandom of=/dev/null count=1', 'safe', 'This will run a single shell command in the active terminal.'],
    ['dd if=x.iso of=usb.img', 'safe', 'This will run a single shell command in the active terminal.'],
    ['mkfs.ext4 /dev/sdb1', 'danger', 'This command can disrupt or destroy system state.'],
    ['wipefs -a /dev/sdb', 'danger', 'This command writes straight to a disk or device and can destroy its data.'],
    ['find / -delete', 'caution', 'This command can delete, wipe or empty files.'],
    ['find . -name "*.o" -delete', 'caution', 'This command can delete, wipe or empty files.'],
    ['find . -name delete-me', 'safe', 'This will run a single shell command in the active terminal.'],
    ['shred -u f', 'caution', 'This command can delete, wipe or empty files.'],
    ['truncate -s 0 db.sqlite', 'caution', 'This command can delete, wipe or empty files.'],
    ['git push --force origin main', 'caution', 'This command can overwrite history on the remote repository.'],
    ['git push -f', 'caution', 'This command can overwrite history on the remote repository.'],
    ['git -C repo push -uf origin topic', 'caution', 'This command can overwrite history on the remote repository.'],
    ['git push --force-with-lease=main origin main', 'caution', 'This command can overwrite history on the remote repository.'],
    ['git push origin feature-fix', 'safe', 'This will run a single shell command in the active terminal.'],
    ['sudo rm -fr /', 'danger', 'This command can recursively and forcefully delete files.'],
    ['sudo dd if=/dev/zero of=/dev/sda', 'danger', 'This command writes straight to a disk or device and can destroy its data.'],
    ['rm -fr / > /dev/null', 'danger', 'This command can recursively and forcefully delete files.'],
    ['cp -r ~ /tmp/x; rm -fr ~', 'danger', 'This command can recursively and forcefully delete files.'],
    ['sudo shutdown -h now', 'danger', 'This command can disrupt or destroy system state.'],
    ['sudo find / -delete', 'caution', 'This command requests elevated privileges.'],
    ['git clean -fdx', 'caution', 'This command can discard or rewrite working tree changes.'],
    ['cat /dev/zero > /dev/sda', 'caution', 'This command writes or appends output to a file or stream.'],
  ])('%j is %s', (command, level, summary) => {
    expect(assessActionRisk(run(command))).toEqual({ level, summary, requiresApproval: true });
    expect(assessActionRisk(typed(command)).level).toBe('safe');
  });

  it('button captions follow review and full permissions', () => {
    expect(actionButtonCaption(run('rm -rf build'), true)).toBe('runNow');
    expect(actionButtonCaption(run('ls'), false)).toBe('reviewAndRun');
    expect(actionButtonCaption(typed('ls'), false)).toBe('send');
    expect(actionButtonCaption(control('enter'), false)).toBe('review');
    expect(actionButtonCaption(control('enter'), true)).toBe('trigger');
  });
});

// The command a model wrote, as one line of shell input: only prompt marks and list markers go, and a
// line that carried one is a command of its own.
describe('command clean-up', () => {
  it.each([
    ['$HOME/bin/tool --flag', '$HOME/bin/tool --flag'],
    ['$EDITOR ~/.bashrc', '$EDITOR ~/.bashrc'],
    ['$(which python3) -V', '$(which python3) -V'],
    ['${PAGER:-less} /etc/hosts', '${PAGER:-less} /etc/hosts'],
    ['> ~/.bashrc', '> ~/.bashrc'],
    ['>> log.txt echo hi', '>> log.txt echo hi'],
    ['#!/bin/sh', '#!/bin/sh'],
    ['$ $HOME/bin/tool', '$HOME/bin/tool'],
    ['  $   ls -la', 'ls -la'],
    ['# apt update', 'apt update'],
    ['$', ''],
    ['# apt update\n# apt install -y foo', 'apt update; apt install -y foo'],
    ['1. ls\n2. pwd', 'ls; pwd'],
    ['1) ls\n2) pwd', 'ls; pwd'],
    ['- make\n* make install', 'make; make install'],
    ['$ ls\n# id\nPS C:\\> dir\n3. pwd', 'ls; id; dir; pwd'],
    ['1. $ $EDITOR a.txt\n2. $ > out.txt', '$EDITOR a.txt; > out.txt'],
    ['$ echo one\n  two', 'echo one two'],
    ['```bash\n$ cd /tmp\n$ ls\n```', 'cd /tmp; ls'],
  ])('%j becomes %j', (text, line) => {
    expect(normalizeCommandText(text)).toBe(line);
  });

  it('keeps a redirection that empties a file, rated as the write it is', () => {
    const command = normalizeCommandText('> ~/.bashrc');
    expect(assessActionRisk(run(command))).toEqual({
      level: 'caution',
      summary: 'This command writes or appends output to a file or stream.',
      requiresApproval: true,
    });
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
