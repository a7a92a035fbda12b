'''A localed of the test's own: the system keyboard layout, which Mutter takes for its keymap
when no shell sets one.'''

import dbus

BUS_NAME = 'org.freedesktop.locale1'
MAIN_OBJ = '/org/freedesktop/locale1'
MAIN_IFACE = 'org.freedesktop.locale1'
SYSTEM_BUS = True


def load(mock, parameters):
    mock.AddProperties(MAIN_IFACE, dbus.Dictionary({
        'Locale': dbus.Array(['LANG=C.UTF-8'], signature='s'),
        'VConsoleKeymap': 'us',
        'VConsoleKeymapToggle': '',
        'X11Layout': parameters.get('layout', 'us'),
        'X11Model': 'pc105',
        'X11Variant': parameters.get('variant', ''),
        'X11Options': '',
    }, signature='sv'))
