#!/usr/bin/env python3
"""The player's journey once in the real window, under a virtual display, driven with xdotool:
consent dialog, title, the recorded solutions of stages 1 to 3 drawn with the mouse (stage 2's
while the program is held stopped, so the whole stroke reaches it in one frame), their clear
screens, stage 4 failed once and replayed, then the program closed and started again on
the same data folder. Screenshots of each moment go to OUT_DIR (F12, the game's own shot).

  window_journey.py VORRO CONTENT_SERVER ASSET_DIR OUT_DIR

Exits 77 (skipped) when xvfb-run or xdotool is missing. Runs a development build (--dev):
plain http for the local tracking server needs one, and the debug panel's clear-mode switch is
turned on first, as a tester does (in development builds a goal counts only with it on).
"""
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import time

W, H = 540, 960


class Journey:
    def __init__(self, vorro, server, assets, out):
        self.vorro, self.server, self.assets, self.out = vorro, server, assets, out
        self.data = os.path.join(out, 'data')
        self.shots = os.path.join(out, 'raw')
        self.port = 20000 + os.getpid() % 20000
        self.env = dict(os.environ,
                        VORRO_TRACKING_SERVER=f'http://127.0.0.1:{self.port}',
                        VORRO_CONTENT_URL=f'http://127.0.0.1:{self.port}/',
                        VORRO_REMOTE_SETTINGS_URL=f'http://127.0.0.1:{self.port}/remote-settings')
        self.game = None
        self.trace = None
        self.window = None
        self.failures = []

    # ---- the program ------------------------------------------------------------------------
    def launch(self, name, record=None):
        self.trace = os.path.join(self.out, f'{name}.trace.jsonl')
        args = [self.vorro, '--dev', '--size', f'{W}x{H}', '--data-dir', self.data, '--trace', self.trace,
                '--screenshot-dir', self.shots]
        if record:
            args += ['--record', record]
        self.game = subprocess.Popen(args, env=self.env, stdout=open(os.path.join(self.out, f'{name}.log'), 'w'),
                                     stderr=subprocess.STDOUT)
        ids = subprocess.run(['xdotool', 'search', '--sync', '--onlyvisible', '--name', 'Vorro'],
                             capture_output=True, text=True, timeout=30).stdout.split()
        self.window = ids[-1]

    def events(self):
        if not self.trace:
            return []
        try:
            with open(self.trace) as f:
                return [json.loads(line) for line in f if line.strip()]
        except (OSError, ValueError):
            return []

    def wait(self, what, pred, timeout=60.0):
        until = time.time() + timeout
        while time.time() < until:
            for e in self.events():
                if pred(e):
                    return e
            if self.game.poll() is not None:
                break
            time.sleep(0.05)
        self.failures.append(f'never saw {what}')
        raise RuntimeError(f'never saw {what}')

    def wait_event(self, event, timeout=60.0, **fields):
        return self.wait(f'{event} {fields}', lambda e: e.get('event') == event and
                         all(e.get(k) == v for k, v in fields.items()), timeout)

    def quit(self):
        subprocess.run(['xdotool', 'key', '--window', self.window, 'Escape'])
        try:
            self.game.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.game.kill()
            self.failures.append('the game did not quit on Esc')

    def wait_playable(self, stage, **fields):
        # The game counts frames, not seconds: on a busy machine the cover's fade lasts longer
        # than any fixed pause, so wait for the stage to be uncovered after it got ready.
        ready = self.wait_event('stage_ready', stage=stage, **fields)
        self.wait(f'stage {stage} uncovered', lambda e: e.get('event') == 'stage_uncovered' and
                  e.get('stage') == stage and e.get('frame', 0) >= ready.get('frame', 0))
        time.sleep(0.2)
        return ready

    # ---- the player's hands -----------------------------------------------------------------
    def xdo(self, *args):
        subprocess.run(['xdotool', *args], check=True)

    def move(self, x, y):
        # Scripted positions have y upwards from the bottom; the window's y runs down.
        self.xdo('mousemove', '--window', self.window, str(int(round(x))), str(int(round(H - y))))

    def click(self, x, y):
        self.move(x, y)
        self.xdo('mousedown', '1')
        time.sleep(0.08)
        self.xdo('mouseup', '1')
        time.sleep(0.1)

    def draw_solution(self, stage, stalled=False):
        # Stalled: the program is stopped while the hand draws, as a slow frame holds it, and
        # gets the whole stroke at once when it goes on.
        if stalled:
            os.kill(self.game.pid, signal.SIGSTOP)
        try:
            self.draw_recorded(stage)
        finally:
            if stalled:
                os.kill(self.game.pid, signal.SIGCONT)

    def draw_recorded(self, stage):
        with open(os.path.join(self.assets, 'solutions', f'Stage{stage}.input.json')) as f:
            doc = json.load(f)
        sx, sy = W / doc['screen'][0], H / doc['screen'][1]
        frame = None
        for e in doc['events']:
            if frame is not None:
                time.sleep(max(0, e['frame'] - frame) / 60.0)
            frame = e['frame']
            self.move(e['x'] * sx, e['y'] * sy)
            if e['type'] == 'mouse_down':
                self.xdo('mousedown', '1')
            elif e['type'] == 'mouse_up':
                self.xdo('mouseup', '1')

    def shot(self, name):
        before = len([e for e in self.events() if e.get('event') == 'screenshot'])
        self.xdo('key', '--window', self.window, 'F12')
        until = time.time() + 10
        while time.time() < until:
            shots = [e for e in self.events() if e.get('event') == 'screenshot']
            if len(shots) > before:
                shutil.copy(shots[-1]['path'], os.path.join(self.out, f'{name}.png'))
                print(f'screenshot {name}.png')
                return
            time.sleep(0.05)
        self.failures.append(f'no screenshot for {name}')

    def listening(self):
        try:
            with socket.create_connection(('127.0.0.1', self.port), timeout=1):
                return True
        except OSError:
            return False

    # ---- the journey ------------------------------------------------------------------------
    def run(self):
        os.makedirs(self.shots, exist_ok=True)
        server = subprocess.Popen([self.server, '--port', str(self.port), '--quiet'],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            # The consent dialog needs the tracking answer: start only once the server listens.
            until = time.time() + 30
            while not self.listening() and time.time() < until:
                time.sleep(0.05)
            if not self.listening():
                self.failures.append('the content server never listened')
                raise RuntimeError('no server')
            self.first_launch()
            self.second_launch()
        except RuntimeError:
            pass
        finally:
            if self.game and self.game.poll() is None:
                self.game.kill()
            server.terminate()
            server.wait()
        for f in self.failures:
            print('FAILED:', f)
        if self.failures:
            print('the last events the game traced:')
            for e in self.events()[-20:]:
                print(' ', json.dumps(e))
        return 1 if self.failures else 0

    def first_launch(self):
        self.launch('first', record=os.path.join(self.out, 'journey.input.json'))
        self.wait_event('consent_dialog', shown=True)
        time.sleep(1.0)
        self.shot('01-consent')
        self.click(384, 232)  # Agree
        self.wait_event('consent', source='dialog')
        self.wait_playable(1)
        self.shot('02-title')
        self.click(317, 105)  # the debug panel's clear-mode switch
        time.sleep(0.3)
        self.shot('03-clear-mode-on')
        for stage in (1, 2, 3):
            self.wait_playable(stage)
            self.draw_solution(stage, stalled=stage == 2)
            e = self.wait_event('show_clear', timeout=30, stage=stage)
            if e.get('coins') != 10 * stage:
                self.failures.append(f'coins after stage {stage}: {e.get("coins")}')
            time.sleep(0.3)
            self.shot(f'{3 + stage:02d}-stage{stage}-clear')
        # The review prompt after stage 3: a click closes it.
        time.sleep(0.5)
        self.shot('07-review')
        self.click(W / 2, H / 2)
        self.wait_playable(4)
        self.shot('08-stage4-title')
        # A careless first line: the balls fall, the stage replays by itself.
        self.move(230, 480)
        self.xdo('mousedown', '1')
        for i in range(12):
            time.sleep(1 / 60)
            self.move(230 + 6 * i, 480)
        self.xdo('mouseup', '1')
        self.wait_event('play_stage', timeout=30, stage=4, retry=True)
        time.sleep(1.5)
        self.shot('09-stage4-retry')
        self.quit()
        try:
            with open(os.path.join(self.out, 'journey.input.json')) as f:
                recording = json.load(f)
            if recording.get('screen') != [W, H] or not recording.get('events'):
                self.failures.append('--record wrote no events at the window size')
        except (OSError, ValueError):
            self.failures.append('--record wrote nothing readable')

    def second_launch(self):
        self.launch('second')
        e = self.wait_event('resume_stage')
        if e.get('stage') != 4:
            self.failures.append(f'the second launch resumed at stage {e.get("stage")}, not 4')
        self.wait_playable(4)
        self.shot('10-relaunch-stage4')
        if any(e.get('event') == 'consent_dialog' and e.get('shown') for e in self.events()):
            self.failures.append('the consent dialog asked again')
        self.quit()


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    if not shutil.which('xvfb-run') or not shutil.which('xdotool'):
        print('xvfb-run or xdotool is missing: skipped')
        return 77
    if not os.environ.get('VORRO_JOURNEY_IN_DISPLAY'):
        env = dict(os.environ, VORRO_JOURNEY_IN_DISPLAY='1')
        return subprocess.run(['xvfb-run', '-a', '-s', f'-screen 0 {W}x{H}x24', sys.executable, *sys.argv],
                              env=env).returncode
    out = os.path.abspath(sys.argv[4])
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    return Journey(*sys.argv[1:4], out).run()


if __name__ == '__main__':
    sys.exit(main())
