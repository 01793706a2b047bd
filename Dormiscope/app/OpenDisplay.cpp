#include "Dormiscope/app/OpenDisplay.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>

namespace Dormiscope {

namespace {

/// A message of Qt's, kept until it is known whether the display opened.
struct HeldMessage {
    QtMsgType type;
    std::optional<std::string> file;
    int line;
    std::optional<std::string> function;
    std::optional<std::string> category;
    QString text;
};

/// The messages held back while the application object is being made.
struct HeldMessages {
    std::mutex mutex;
    std::vector<HeldMessage> messages;
};

HeldMessages& held() {
    static HeldMessages shared;
    return shared;
}

std::optional<std::string> copied(const char* text) {
    if (!text) return std::nullopt;
    return std::string(text);
}

const char* pointer(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

void holdBack(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // Qt stops the process when no platform starts; it aborts right after this returns, with
        // a core dump and advice to reinstall that does not fit. What it said before (which
        // plugin failed, and why) is held back and dropped: one line tells what is wrong.
        // Before the translations are installed: in English.
        std::fputs("dormiscope: cannot open a display: no X11 or Wayland session is reachable\n",
                   stderr);
        std::fflush(stderr);
        // Nothing of the application has started yet: there is nothing to end or write.
        std::_Exit(1);
    }
    HeldMessages& shared = held();
    const std::lock_guard lock(shared.mutex);
    shared.messages.push_back({type, copied(context.file), context.line, copied(context.function),
                               copied(context.category), text});
}

/// Holds Qt's messages back for its lifetime, then hands them on to the handler before it.
class HoldingBack {
public:
    HoldingBack() : before_(qInstallMessageHandler(holdBack)) {}
    HoldingBack(const HoldingBack&) = delete;
    HoldingBack& operator=(const HoldingBack&) = delete;
    ~HoldingBack() {
        qInstallMessageHandler(before_);
        std::vector<HeldMessage> messages;
        {
            HeldMessages& shared = held();
            const std::lock_guard lock(shared.mutex);
            messages.swap(shared.messages);
        }
        for (const HeldMessage& message : messages) {
            const QMessageLogContext context(pointer(message.file), message.line,
                                             pointer(message.function), pointer(message.category));
            qt_message_output(message.type, context, message.text);
        }
    }

private:
    QtMessageHandler before_;
};

}  // namespace

QApplication openDisplay(int& argc, char** argv) {
    const HoldingBack holding;
    // Made in the caller's place (a prvalue is not moved), before the messages are handed on.
    return QApplication(argc, argv);
}

}  // namespace Dormiscope
