"""A stand-in for logind on a private system bus, for the desktop tests: a python-dbusmock
template whose manager lists as many inhibitor locks as the parameter "locks" asks (8 000 unless
told), each blocking sleep for a process of its own under a name "name_length" characters long
(200 unless told), as any local user may take them. Its processes do not exist, so each lock goes
by the name its holder gave itself.

    python3 -m dbusmock --system --template logind_locks.py --parameters '{"locks": 8000}'"""

import dbus
from dbusmock import mockobject

BUS_NAME = "org.freedesktop.login1"
MAIN_OBJ = "/org/freedesktop/login1"
MAIN_IFACE = "org.freedesktop.login1.Manager"
SYSTEM_BUS = True

# Above the largest PID Linux hands out (2^22), so that no process answers for a lock.
FIRST_PID = 5_000_000


def load(mock, parameters):
    length = parameters.get("name_length", 200)
    locks = [(f"holder{number:05d}-".ljust(length, "W"), FIRST_PID + number)
             for number in range(parameters.get("locks", 8000))]
    mockobject.locks = dbus.Array(
        [dbus.Struct(("sleep", who, "Working", "block", dbus.UInt32(1000), dbus.UInt32(pid)))
         for who, pid in locks],
        signature="(ssssuu)")


@dbus.service.method(MAIN_IFACE, in_signature="", out_signature="a(ssssuu)")
def ListInhibitors(_):
    return mockobject.locks
