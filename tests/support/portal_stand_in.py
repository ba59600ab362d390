#!/usr/bin/python3
"""A stand-in desktop portal for tests, on the session bus it is started on.

The one argument is a JSON object: "log" names the file every call is written to; "screenshot"
(when given) offers the Screenshot interface, answering with "response" and the address of
"picture", or of a fresh copy of it when "copy" is true (made "grow" bytes long, when given, by
a hole at its end); "shortcuts" (when given) offers the GlobalShortcuts interface, binding every
shortcut but those listed in "taken". The test presses a bound shortcut with
org.zhidu.Test.Press(id).

The Request object a portal answers on is named after the caller's bus name, which dbusmock's
dynamic methods are not told; hence a plain dbus-python service.
"""
import json
import os
import shutil
import sys
import time

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

PORTAL = '/org/freedesktop/portal/desktop'
SHORTCUTS = 'org.freedesktop.portal.GlobalShortcuts'
config = json.loads(sys.argv[1])
log = open(config['log'], 'a', buffering=1, encoding='utf-8')
dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()


def caller_path(kind, sender, token):
    return f'{PORTAL}/{kind}/{sender[1:].replace(".", "_")}/{token}'


class Request(dbus.service.Object):
    @dbus.service.signal('org.freedesktop.portal.Request', signature='ua{sv}')
    def Response(self, code, results):
        pass


def answer(sender, options, code, results):
    """The request's path at once; its Response after the reply, as a portal does."""
    path = caller_path('request', sender, options['handle_token'])
    request = Request(bus, path)

    def respond():
        request.Response(dbus.UInt32(code), dbus.Dictionary(results, signature='sv'))
        request.remove_from_connection()
        return False
    GLib.idle_add(respond)
    return dbus.ObjectPath(path)


class Session(dbus.service.Object):
    @dbus.service.method('org.freedesktop.portal.Session', in_signature='', out_signature='')
    def Close(self):
        log.write('Close\n')
        self.remove_from_connection()


class Screenshot(dbus.service.Object):
    @dbus.service.method('org.freedesktop.portal.Screenshot', in_signature='sa{sv}', out_signature='o',
                         sender_keyword='sender')
    def Screenshot(self, parent, options, sender):
        shot = config['screenshot']
        log.write(f'Screenshot interactive={bool(options.get("interactive"))}\n')
        picture = shot.get('picture', '')
        if shot.get('copy'):
            made = os.path.join(os.path.dirname(picture), f'Screenshot-{time.time_ns()}.png')
            shutil.copyfile(picture, made)
            if 'grow' in shot:
                os.truncate(made, shot['grow'])
            picture = made
        return answer(sender, options, shot.get('response', 0), {'uri': 'file://' + picture})


class GlobalShortcuts(dbus.service.Object):
    session = None

    @dbus.service.method(SHORTCUTS, in_signature='a{sv}', out_signature='o', sender_keyword='sender')
    def CreateSession(self, options, sender):
        GlobalShortcuts.session = caller_path('session', sender, options['session_handle_token'])
        Session(bus, GlobalShortcuts.session)
        log.write('CreateSession\n')
        return answer(sender, options, 0, {'session_handle': GlobalShortcuts.session})

    @dbus.service.method(SHORTCUTS, in_signature='oa(sa{sv})sa{sv}', out_signature='o', sender_keyword='sender')
    def BindShortcuts(self, session, shortcuts, parent, options, sender):
        log.write('BindShortcuts ' + ' '.join(f'{i}={p["preferred_trigger"]}' for i, p in shortcuts) + '\n')
        taken = config['shortcuts'].get('taken', [])
        bound = dbus.Array([dbus.Struct((i, dbus.Dictionary({'description': p['description']}, signature='sv')))
                            for i, p in shortcuts if i not in taken], signature='(sa{sv})')
        return answer(sender, options, 0, {'shortcuts': bound})

    @dbus.service.signal(SHORTCUTS, signature='osta{sv}')
    def Activated(self, session, shortcut_id, timestamp, options):
        pass

    @dbus.service.method('org.zhidu.Test', in_signature='s', out_signature='')
    def Press(self, shortcut_id):
        self.Activated(dbus.ObjectPath(GlobalShortcuts.session), shortcut_id, dbus.UInt64(0),
                       dbus.Dictionary({}, signature='sv'))


offered = tuple(kind for key, kind in (('screenshot', Screenshot), ('shortcuts', GlobalShortcuts)) if key in config)
Portal = type('Portal', offered or (dbus.service.Object,), {})
portal = Portal(bus, PORTAL)
name = dbus.service.BusName('org.freedesktop.portal.Desktop', bus)
GLib.MainLoop().run()
