#!/usr/bin/env python3
"""The application in a real X session, as a user meets it: the tray icon, the menu window that
opens beside it, the icon's context menu, the application without a tray, the dialog that
stands in for a software centre, the keyboard in the menu and the dashboard, and both windows
on small screens.

    desktop_cases.py --bundle <app bundle> --log <power log> --screenshots <folder> <case>
    desktop_cases.py --list

Each case runs in a session of its own, on a 1024 × 768 screen unless it names another, and saves
a picture of the screen as <case>.png among the screenshots (and <case>-failed.png when it
fails). Exits 0 when the case passes, 1 when it fails, and 77 when a tool it needs is missing."""

import argparse
import functools
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from desktop_session import (ACT_SECONDS, SCREEN, Failure, Rect, Session,  # noqa: E402
                             holds_for, missing_tools, wait_for)

SKIPPED = 77
# How far the menu window may stand from the icon it opens beside.
MAX_GAP = 4
# A click on the icon that closes the menu window must not open it again; that would happen at
# once.
REOPEN_SECONDS = 1
# How long a key for the window manager has to take effect before it is pressed again.
KEY_AGAIN_SECONDS = 3
# The menu's row highlight, light and dark.
HIGHLIGHT_COLOURS = ((10, 100, 214), (10, 132, 255))
# The last action row, "Quit Dormiscope", is 28 px tall and ends 9 px above the menu window's
# bottom edge (its frame and margins); this many pixels above that edge lie within it.
LAST_ROW_FROM_BOTTOM = 22
# The narrowest the update dialog may be: its sentence wraps at 420 px, and the dialog is never
# narrower than the sentence's one line, up to that.
UPDATE_DIALOG_MIN_WIDTH = 360
# The height of an action row, and how many stand above the last: "Open Dashboard…", "Check for
# Updates…" and the switch.
ROW_HEIGHT = 28
ROWS_ABOVE_LAST = 3
# How long a key that must change nothing is watched for a change.
NOTHING_SECONDS = 2
# The Refresh button stands at the trailing end of the dashboard's toolbar, within this many
# pixels of the window's right edge and its top.
REFRESH_ROOM = Rect(-64, 0, 64, 40)

CASES = {}


def case(name, screen=SCREEN, **parameters):
    """Registers a case that runs in a session on `screen`, with `parameters`."""
    def register(function):
        CASES[name] = (functools.partial(function, **parameters), screen)
        return function

    return register


def placement_problems(window, icon, edge, screen=SCREEN):
    """What is wrong with where the menu window stands, for a tray at `edge`: it is to be a
    frameless popup, wholly on the screen, next to the icon on the side away from the edge, across
    from the icon's centre, and clear of the icon."""
    problems = []
    if not window.override_redirect:
        problems.append("it is an ordinary window with a frame")
    if not screen.contains(window.rect):
        problems.append("it runs off the screen")
    if window.rect.intersects(icon.rect):
        problems.append("it covers the icon")
    gap = icon.rect.y - window.rect.bottom if edge == "bottom" else window.rect.y - icon.rect.bottom
    if not 0 <= gap <= MAX_GAP:
        problems.append(f"its edge is {gap} px from the icon's")
    if not window.rect.x <= icon.rect.center[0] < window.rect.right:
        problems.append("it is not across from the icon")
    return problems


def wait_beside(session, icon, edge, what="the menu window opens", accept=lambda window: True):
    """Waits until the menu window, once `accept` takes it, stands beside the icon (it may move
    just after it opens or grows), and returns it; fails with what is wrong with where it last
    stood."""
    seen = None

    def placed():
        nonlocal seen
        window = session.menu_window()
        if not window or not accept(window):
            return None
        seen = window
        return None if placement_problems(window, icon, edge, session.screen) else window

    try:
        return wait_for(what, placed, ACT_SECONDS)
    except Failure:
        if seen is None:
            raise
        problems = placement_problems(seen, icon, edge, session.screen)
        raise Failure(f"the menu window at {seen.rect}, the icon at {icon.rect} in a tray at the "
                      f"{edge}: {'; '.join(problems)}") from None


def wait_for_symbol(session, icon):
    """Waits until the icon shows a symbol: enough of its pixels stand out from the colour at its
    corner."""
    def drawn(picture):
        corner = picture.pixel(icon.rect.x, icon.rect.y)
        return picture.count(icon.rect,
                             lambda pixel: sum(abs(a - b) for a, b in zip(pixel, corner)) > 96)

    wait_for(f"the icon at {icon.rect} shows a symbol",
             lambda: drawn(session.grab()) >= icon.rect.width * icon.rect.height // 10,
             ACT_SECONDS)


def wait_until_closed(session):
    """Waits until the menu window closes, and checks that it stays closed for a moment: the
    click on the icon that closes it must not open it again. (The application takes a click on
    the icon just after the menu window closed by itself, on Escape or an action, for the click
    that closed it, so a test's next click waits.)"""
    session.wait_for_menu_window_closed()
    if not holds_for(lambda: session.menu_window() is None, REOPEN_SECONDS):
        raise Failure("the menu window opened again just after it closed")


def start_with_tray(session, edge="bottom"):
    """The tray at `edge`, then the application, whose launch read ends at once; returns the
    icon."""
    session.start_tray(edge)
    session.start_app()
    session.read_log()
    return session.wait_for_icon()


def choose_from_context_menu(session, icon, index, count):
    """Opens the icon's context menu, takes a picture of it and clicks its entry `index` of
    `count`, each taking an equal share of its height."""
    session.click_window(icon, button=3)
    menu = wait_for("the context menu opens", session.context_menu, ACT_SECONDS)
    session.screenshot()
    session.click(menu.rect.center[0],
                  menu.rect.y + (2 * index + 1) * menu.rect.height // (2 * count))


@case("popup-top", edge="top")
@case("popup-bottom", edge="bottom")
def popup(session, edge):
    """The icon shows; a click opens the menu window beside it, a second click closes it, and
    Escape closes it too."""
    icon = start_with_tray(session, edge)
    wait_for_symbol(session, icon)

    session.click_window(icon)
    wait_beside(session, icon, edge)
    session.screenshot()

    session.click_window(icon)
    wait_until_closed(session)

    session.click_window(icon)
    session.wait_for_menu_window()
    session.key("Escape")
    session.wait_for_menu_window_closed()


@case("popup-reopen")
def popup_reopen(session):
    """A click on the icon closes the menu window; a second click just after it, as quick as the
    second click of a double click, opens it again."""
    icon = start_with_tray(session)
    session.click_window(icon)
    session.wait_for_menu_window()
    session.click_window(icon)
    session.wait_for_menu_window_closed()
    session.click_window(icon, soon=True)
    try:
        wait_beside(session, icon, "bottom", "a click just after the closing one opens the menu "
                    "window again")
    finally:
        session.screenshot()


@case("popup-after-report-top", edge="top")
@case("popup-after-report-bottom", edge="bottom")
def popup_after_report(session, edge):
    """Opened during the launch read, the menu window grows when the report arrives and still
    stands beside the icon, on the screen."""
    session.start_tray(edge)
    session.start_app()
    helper = session.wait_for_read()
    icon = session.wait_for_icon()
    session.click_window(icon)
    reading = wait_beside(session, icon, edge)
    session.screenshot("reading")

    session.finish_read(helper)
    try:
        wait_beside(session, icon, edge,
                    f"the menu window, {reading.rect.height} px tall while reading, grows with "
                    "the report", accept=lambda window: window.rect.height > reading.rect.height)
    finally:
        session.screenshot()


@case("context-menu")
def context_menu(session):
    """The icon's context menu: its first entry shows the menu window beside the icon, its last
    quits."""
    icon = start_with_tray(session)
    choose_from_context_menu(session, icon, 0, 2)
    wait_beside(session, icon, "bottom")
    session.key("Escape")
    session.wait_for_menu_window_closed()

    choose_from_context_menu(session, icon, 1, 2)
    status = session.wait_for_exit(ACT_SECONDS, "after choosing to quit")
    if status != 0:
        raise Failure(f"quitting from the context menu ended the application with status {status}")


@case("quit-mid-read")
def quit_mid_read(session):
    """Quitting while a read waits for the power-log command ends the read's helper, and the
    command, with the application."""
    session.start_tray("bottom")
    session.start_app()
    helper = session.wait_for_read()
    icon = session.wait_for_icon()
    choose_from_context_menu(session, icon, 1, 2)
    status = session.wait_for_exit(ACT_SECONDS, "after choosing to quit during a read")
    if status != 0:
        raise Failure(f"quitting during a read ended the application with status {status}")
    wait_for(f"dormiscope-read (pid {helper}), still reading, ends with the application",
             lambda: helper not in session.helpers(), ACT_SECONDS)
    try:
        wait_for("the power-log command ends with the application",
                 lambda: not session.started_by_app(), ACT_SECONDS)
    except Failure:
        raise Failure(f"still running after the application quit: {session.started_by_app()}") \
            from None


@case("no-tray-close")
def no_tray_close(session):
    """Without a tray the menu window is an ordinary window, and closing it ends the application
    with status 0."""
    # Without a tray the window opens by the pointer.
    session.move_pointer(*session.screen.center)
    session.start_app()
    session.read_log()
    window = session.wait_for_menu_window()
    if window.override_redirect:
        raise Failure(f"without a tray the menu window at {window.rect} is a popup")
    session.screenshot()

    session.focus(window)
    # Under load the window manager now and then lets an Alt+F4 pass without closing the focused
    # window (about one run in twenty); a user would press it again.
    for _ in range(2):
        session.key("alt+F4")
        if not holds_for(lambda: session.menu_window() is not None, KEY_AGAIN_SECONDS):
            break
    session.wait_for_menu_window_closed()
    status = session.wait_for_exit(ACT_SECONDS, "after its only window closed")
    if status != 0:
        raise Failure(f"closing its only window ended the application with status {status}")


@case("no-tray-corner")
def no_tray_corner(session):
    """Without a tray, started with the pointer in the screen's bottom right corner, the menu
    window lies on the screen with its frame, during the launch read and after it, when it has
    grown with the report."""
    session.move_pointer(session.screen.right - 1, session.screen.bottom - 1)
    session.start_app()
    helper = session.wait_for_read()

    def on_screen(accept):
        window = session.menu_window()
        return window if window and accept(window) and session.screen.contains(
            session.framed(window)) else None

    def wait_on_screen(what, accept=lambda window: True):
        try:
            return wait_for(what, lambda: on_screen(accept), ACT_SECONDS)
        except Failure:
            window = session.menu_window()
            if window is None:
                raise
            raise Failure(f"{what}: the window at {session.framed(window)} with its frame runs "
                          f"off the screen") from None

    reading = wait_on_screen("the menu window opens on the screen")
    session.screenshot("reading")
    session.finish_read(helper)
    try:
        wait_on_screen(f"the menu window, {reading.rect.height} px tall while reading, grows with "
                       "the report and stays on the screen",
                       accept=lambda window: window.rect.height > reading.rect.height)
    finally:
        session.screenshot()


@case("late-tray")
def late_tray(session):
    """A tray that starts after the application takes up its icon, and a click on the icon opens
    the menu window as a popup beside it."""
    session.move_pointer(*session.screen.center)
    session.start_app()
    session.read_log()
    session.wait_for_menu_window()

    session.start_tray("bottom")
    icon = session.wait_for_icon()
    wait_for_symbol(session, icon)
    # The window opened while there was no tray may still be open; a click on the icon may close
    # it first.
    if session.menu_window():
        session.click_window(icon)

        def closed_or_popup():
            window = session.menu_window()
            return window is None or window.override_redirect

        wait_for("a click on the icon closes the open menu window or shows it as a popup",
                 closed_or_popup, ACT_SECONDS)
    if not session.menu_window():
        session.click_window(icon)
    try:
        wait_beside(session, icon, "bottom")
    finally:
        session.screenshot()


def is_highlight(pixel):
    return any(all(abs(a - b) <= 2 for a, b in zip(pixel, colour)) for colour in HIGHLIGHT_COLOURS)


def lit_row(picture, window):
    """The lit action row of the menu window in `picture`, or None."""
    lit = picture.bounds(window.rect, is_highlight)
    return lit if lit and lit.width > window.rect.width // 2 else None


def hover_row(session, window, y):
    """Moves the pointer onto the row of the menu window at height `y` and returns the row, once
    it is lit."""
    session.move_pointer(window.rect.center[0], y)

    def lit():
        row = lit_row(session.grab(), window)
        return row if row and row.y <= y < row.bottom else None

    return wait_for(f"the row under the pointer at {window.rect.center[0]},{y} lights up", lit,
                    ACT_SECONDS)


@case("row-highlight-escape", closing="Escape")
@case("row-highlight-click", closing="a click on Open Dashboard…")
def row_highlight(session, closing):
    """A row lit under the pointer is no longer lit when the menu window opens again, with the
    pointer on the icon, after `closing` closed it."""
    icon = start_with_tray(session)
    session.click_window(icon)
    window = session.wait_for_menu_window()
    last = hover_row(session, window, window.rect.bottom - LAST_ROW_FROM_BOTTOM)
    if closing == "Escape":
        session.key("Escape")
    else:
        # "Open Dashboard…", three rows above the last, opens the dashboard and closes the menu.
        row = hover_row(session, window, last.center[1] - 3 * last.height)
        session.click(*row.center)
    wait_until_closed(session)

    session.click_window(icon)
    window = session.wait_for_menu_window()
    picture = session.settled_grab(window.rect)
    session.screenshot()
    lit = lit_row(picture, window)
    if lit:
        raise Failure(f"the row at {lit} is still lit after {closing} closed the menu window, "
                      f"which opened again with the pointer on the icon at {icon.rect}")


@case("update-dialog", language="en_US.UTF-8", title="Check for Updates")
@case("update-dialog-de", language="de_DE.UTF-8", title="Nach Updates suchen")
def update_dialog(session, language, title):
    """Without a software centre, "Check for Updates…" opens a dialog as wide as its sentence,
    with room for its title in the window manager's title bar."""
    session.start_tray("bottom")
    session.start_app(LANG=language, LANGUAGE=language.partition(".")[0])
    session.read_log()
    icon = session.wait_for_icon()
    session.click_window(icon)
    window = session.wait_for_menu_window()
    last = hover_row(session, window, window.rect.bottom - LAST_ROW_FROM_BOTTOM)
    # "Check for Updates…" stands two rows above the last, over "Open at Login".
    row = hover_row(session, window, last.center[1] - 2 * last.height)
    session.click(*row.center)
    dialog = wait_for(f"the dialog \"{title}\" opens", lambda: session.window_titled(title),
                      ACT_SECONDS)
    session.settled_grab(dialog.rect)
    session.screenshot()
    framed = session.framed(dialog)
    if framed.width < UPDATE_DIALOG_MIN_WIDTH:
        raise Failure(f"the dialog \"{title}\" is {framed.width} px wide with its frame, at "
                      f"{framed}")
    if not session.screen.contains(framed):
        raise Failure(f"the dialog \"{title}\" at {framed} with its frame runs off the screen")


def wait_for_lit_row(session, window, what, accept=lambda row: True):
    """Waits until a row of the menu window that `accept` takes is lit, and returns it."""
    def lit():
        row = lit_row(session.grab(), window)
        return row if row and accept(row) else None

    return wait_for(what, lit, ACT_SECONDS)


def open_dashboard(session, icon):
    """Opens the menu window from the icon and the dashboard from it with its key, and returns
    the dashboard once the window manager has framed it."""
    session.click_window(icon)
    session.wait_for_menu_window()
    session.key("ctrl+d")

    def framed():
        window = session.dashboard()
        return window if window and session.framed(window) != window.rect else None

    return wait_for("the dashboard opens, framed", framed, ACT_SECONDS)


@case("menu-keyboard")
def menu_keyboard(session):
    """The menu's rows answer the keyboard: in the menu window just opened no row is lit; Tab
    lights the first row, "Open Dashboard…", Down the one under it, Up the first again, and
    Return on it opens the dashboard and closes the menu window."""
    icon = start_with_tray(session)
    session.click_window(icon)
    window = session.wait_for_menu_window()
    lit = lit_row(session.settled_grab(window.rect), window)
    if lit:
        raise Failure(f"the row at {lit} is lit in the menu window just opened")

    session.key("Tab")
    first_row = window.rect.bottom - LAST_ROW_FROM_BOTTOM - ROWS_ABOVE_LAST * ROW_HEIGHT
    try:
        first = wait_for_lit_row(session, window, "Tab lights the first row",
                                 lambda row: row.y <= first_row < row.bottom)
    finally:
        session.screenshot("tab")
    session.key("Down")
    wait_for_lit_row(session, window, "Down lights the row under it",
                     lambda row: row.y == first.bottom)
    session.key("Up")
    wait_for_lit_row(session, window, "Up lights the first row again", lambda row: row == first)
    session.key("Return")
    wait_for("Return on the first row opens the dashboard", session.dashboard, ACT_SECONDS)
    wait_until_closed(session)
    session.screenshot()


@case("no-tray-space-at-start")
def no_tray_space_at_start(session):
    """Without a tray, Space pressed just after start, with no control reached yet, changes
    nothing: "Open at Login" stays off and no autostart entry is written. The keyboard does reach
    the switch: three Tabs bring its ring, and Space then turns it on."""
    # Away from where the window opens, so that no row lights under the pointer.
    session.move_pointer(session.screen.right - 1, session.screen.bottom - 1)
    session.start_app()
    session.read_log()
    window = session.wait_for_menu_window()
    session.focus(window)
    entry = session.autostart_entry()
    session.key("space")
    if not holds_for(lambda: not os.path.exists(entry), NOTHING_SECONDS):
        session.screenshot()
        raise Failure(f"Space just after start wrote {entry}")

    session.key("Tab", "Tab", "Tab")
    session.screenshot("switch")
    session.key("space")
    try:
        wait_for(f"Space on the switch reached by Tab writes {entry}",
                 lambda: os.path.exists(entry), ACT_SECONDS)
    finally:
        session.screenshot()


@case("menu-short-screen", screen=Rect(0, 0, 1024, 320))
def menu_short_screen(session):
    """On a screen too low for the whole menu the menu window, beside the icon on the screen, is
    no taller than the work area and its content scrolls: Up reaches "Quit Dormiscope", the last
    row, which comes into view lit, and Return on it quits."""
    icon = start_with_tray(session)
    session.click_window(icon)
    window = wait_beside(session, icon, "bottom")
    work_area = session.work_area()
    if window.rect.height > work_area.height:
        raise Failure(f"the menu window at {window.rect} is taller than the work area {work_area}")
    session.key("Up")
    try:
        last_row = window.rect.bottom - LAST_ROW_FROM_BOTTOM
        wait_for_lit_row(session, window, "Up lights the last row, in view at the bottom",
                         lambda row: row.y <= last_row < row.bottom)
    finally:
        session.screenshot()
    session.key("Return")
    status = session.wait_for_exit(ACT_SECONDS, "after Return on the last row")
    if status != 0:
        raise Failure(f"Return on the last row ended the application with status {status}")


def is_ink(pixel):
    """Whether `pixel` belongs to a symbol drawn on the light toolbar."""
    return sum(pixel) < 300


@case("dashboard-fits-screen")
def dashboard_fits_screen(session):
    """On a 1024 × 768 screen with a tray the dashboard opens with its whole frame, the close
    button included, within the work area; Refresh lies on the screen and reads the power log
    again when clicked."""
    icon = start_with_tray(session)
    window = open_dashboard(session, icon)
    work_area = session.work_area()

    def inside():
        shown = session.dashboard()
        return shown if shown and work_area.contains(session.framed(shown)) else None

    try:
        window = wait_for("the dashboard lies within the work area", inside, ACT_SECONDS)
    except Failure:
        raise Failure(f"the dashboard's frame {session.framed(window)} runs out of the work area "
                      f"{work_area}") from None
    picture = session.settled_grab(window.rect)
    session.screenshot()
    room = Rect(window.rect.right + REFRESH_ROOM.x, window.rect.y + REFRESH_ROOM.y,
                REFRESH_ROOM.width, REFRESH_ROOM.height)
    symbol = picture.bounds(room, is_ink)
    if symbol is None or not session.screen.contains(symbol):
        raise Failure(f"no Refresh symbol on the screen at the toolbar's end, {room}")
    if session.helpers():
        raise Failure("a read runs before Refresh is clicked")
    session.click(*symbol.center)
    session.wait_for_read()


@case("dashboard-keys")
def dashboard_keys(session):
    """The dashboard opens with nothing focused; Tab brings a ring to the toolbar's first control
    (Refresh, the log having one day), Ctrl+W closes the window, and Ctrl+Q in the dashboard
    opened again quits."""
    icon = start_with_tray(session)
    window = open_dashboard(session, icon)
    session.focus(window)
    toolbar = Rect(window.rect.x, window.rect.y, window.rect.width, REFRESH_ROOM.height)
    before = session.settled_grab(toolbar).region(toolbar)
    session.key("Tab")
    try:
        wait_for("Tab shows a focus ring in the toolbar",
                 lambda: session.grab().region(toolbar) != before, ACT_SECONDS)
    finally:
        session.screenshot("tab")

    session.key("ctrl+w")
    wait_for("Ctrl+W closes the dashboard", lambda: session.dashboard() is None, ACT_SECONDS)
    window = open_dashboard(session, icon)
    session.focus(window)
    session.key("ctrl+q")
    status = session.wait_for_exit(ACT_SECONDS, "after Ctrl+Q in the dashboard")
    if status != 0:
        raise Failure(f"Ctrl+Q in the dashboard ended the application with status {status}")


# How quickly the application answers a key while logind lists thousands of locks.
ANSWER_SECONDS = 1
# A stand-in for logind that lists many locks (logind_locks.py beside this file).
MANY_LOCKS_TEMPLATE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "logind_locks.py")


@case("many-locks")
def many_locks(session):
    """With logind listing 8 000 locks of as many processes, under names of 200 characters, the
    menu window shows the holders that fit, beside the icon and on the screen; Ctrl+D opens the
    dashboard and Ctrl+Q ends the application, each within a second."""
    bus = session.start_system_bus(MANY_LOCKS_TEMPLATE, {"locks": 8000, "name_length": 200},
                                   "org.freedesktop.login1")
    session.start_tray("bottom")
    session.start_app(DBUS_SYSTEM_BUS_ADDRESS=bus)
    session.read_log()
    icon = session.wait_for_icon()
    session.click_window(icon)
    # Without the holders the menu window is less than half the screen tall; with them it takes
    # what the screen has room for, beside the icon.
    wait_beside(session, icon, "bottom", "the menu window grows with the holders",
                accept=lambda window: window.rect.height > session.screen.height // 2)
    session.screenshot("menu")

    session.key("ctrl+d")
    dashboard = wait_for("Ctrl+D opens the dashboard", session.dashboard, ANSWER_SECONDS)
    session.settled_grab(dashboard.rect)
    session.screenshot()
    wait_until_closed(session)

    # Opening the menu reads the live status again: Ctrl+Q comes while that read runs.
    session.click_window(icon)
    wait_beside(session, icon, "bottom")
    session.key("ctrl+q")
    # The application has ended once its window and its icon are gone; a sanitizer's checks of
    # the whole heap may keep the process a little longer.
    wait_for("Ctrl+Q closes the menu window and takes the icon out of the tray",
             lambda: session.menu_window() is None and session.tray_icon() is None,
             ANSWER_SECONDS)
    status = session.wait_for_exit(ACT_SECONDS, "after Ctrl+Q")
    if status != 0:
        raise Failure(f"Ctrl+Q ended the application with status {status}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.partition("\n")[0])
    parser.add_argument("--list", action="store_true", help="print the names of the cases")
    parser.add_argument("--bundle", help="the application bundle to run")
    parser.add_argument("--log", help="the power log the application's reads print")
    parser.add_argument("--screenshots", help="where the pictures of the screen go")
    parser.add_argument("case", nargs="?", choices=sorted(CASES))
    arguments = parser.parse_args()
    if arguments.list:
        print(";".join(sorted(CASES)))
        return 0
    if not (arguments.case and arguments.bundle and arguments.log and arguments.screenshots):
        parser.error("a case needs --bundle, --log and --screenshots")
    missing = missing_tools()
    if missing:
        print(f"skipped: {', '.join(missing)} not installed (scripts/install-deps installs them)")
        return SKIPPED
    run, screen = CASES[arguments.case]
    try:
        with Session(arguments.bundle, arguments.log, arguments.screenshots, arguments.case,
                     screen) as session:
            run(session)
    except Failure as failure:
        print(f"FAIL {arguments.case}: {failure}", file=sys.stderr)
        return 1
    print(f"PASS {arguments.case}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
