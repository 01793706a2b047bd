#include "Dormiscope/platform/linux/AutostartEntry.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

namespace Dormiscope {

namespace {

constexpr std::string_view spaces = " \t\r";

std::string_view withoutLeadingSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(spaces);
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view trimmed(std::string_view text) {
    text = withoutLeadingSpaces(text);
    return text.substr(0, text.find_last_not_of(spaces) + 1);
}

/// A key of letters, digits and hyphens, with an optional locale in brackets.
bool isKey(std::string_view key) {
    if (key.ends_with(']')) {
        const auto open = key.find('[');
        if (open == std::string_view::npos || open + 2 >= key.size()) return false;
        key = key.substr(0, open);
    }
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
    });
}

/// A boolean value as GLib reads it; absent for anything else.
std::optional<bool> boolean(std::string_view value) {
    value = trimmed(value);
    if (value == "true" || value == "1") return true;
    if (value == "false" || value == "0") return false;
    return std::nullopt;
}

/// A string value with its escapes undone; absent for an escape that strings do not have.
std::optional<std::string> unescaped(std::string_view value) {
    std::string text;
    for (std::size_t at = 0; at < value.size(); ++at) {
        if (value[at] != '\\') {
            text += value[at];
            continue;
        }
        if (++at == value.size()) return std::nullopt;
        switch (value[at]) {
            case 's':
                text += ' ';
                break;
            case 'n':
                text += '\n';
                break;
            case 't':
                text += '\t';
                break;
            case 'r':
                text += '\r';
                break;
            case '\\':
                text += '\\';
                break;
            default:
                return std::nullopt;
        }
    }
    return text;
}

/// The arguments of a command line (string escapes already undone) with their quoting undone;
/// absent when it breaks the quoting rules. Field codes are left as they are.
std::optional<std::vector<std::string>> arguments(std::string_view command) {
    constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::vector<std::string> arguments;
    std::size_t at = 0;
    while (at < command.size()) {
        if (command[at] == ' ') {
            ++at;
            continue;
        }
        std::string argument;
        if (command[at] == '"') {
            for (++at; at < command.size() && command[at] != '"'; ++at) {
                if (command[at] == '`' || command[at] == '$') return std::nullopt;
                if (command[at] == '\\') {
                    if (++at == command.size()) return std::nullopt;
                    if (std::string_view("\"`$\\").find(command[at]) == std::string_view::npos) {
                        return std::nullopt;
                    }
                }
                argument += command[at];
            }
            // The closing quote ends the argument.
            if (at == command.size() || (++at < command.size() && command[at] != ' ')) {
                return std::nullopt;
            }
        } else {
            for (; at < command.size() && command[at] != ' '; ++at) {
                if (reserved.find(command[at]) != std::string_view::npos) return std::nullopt;
                argument += command[at];
            }
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

/// The program named by the first argument of a command line: a literal percent sign is
/// written doubled, and a field code cannot stand for the program.
std::optional<std::string> program(const std::string& argument) {
    std::string program;
    for (std::size_t at = 0; at < argument.size(); ++at) {
        if (argument[at] == '%' && (++at == argument.size() || argument[at] != '%')) {
            return std::nullopt;
        }
        program += argument[at];
    }
    if (program.empty()) return std::nullopt;
    return program;
}

}  // namespace

std::optional<std::string> autostartProgram(std::string_view bytes) {
    // The keys of the main group, each with its last value.
    std::map<std::string_view, std::string_view> entry;
    std::optional<std::string_view> group;
    while (!bytes.empty()) {
        const auto end = std::min(bytes.find('\n'), bytes.size());
        const auto line = withoutLeadingSpaces(bytes.substr(0, end));
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        if (line.empty() || line.starts_with('#')) continue;
        if (line.starts_with('[')) {
            const auto name = trimmed(line);
            if (!name.ends_with(']') || name.size() < 3 ||
                name.substr(1, name.size() - 2).find_first_of("[]") != std::string_view::npos) {
                return std::nullopt;
            }
            group = name.substr(1, name.size() - 2);
            continue;
        }
        const auto equals = line.find('=');
        if (!group || equals == std::string_view::npos) return std::nullopt;
        const auto key = trimmed(line.substr(0, equals));
        if (!isKey(key)) return std::nullopt;
        if (*group == "Desktop Entry") entry[key] = withoutLeadingSpaces(line.substr(equals + 1));
    }
    const auto value = [&](std::string_view key) -> std::optional<std::string_view> {
        const auto found = entry.find(key);
        if (found == entry.end()) return std::nullopt;
        return found->second;
    };
    const auto flag = [&](std::string_view key) {
        const auto text = value(key);
        return text ? boolean(*text) : std::nullopt;
    };
    if (trimmed(value("Type").value_or("")) != "Application" || flag("Hidden") == true ||
        flag("X-GNOME-Autostart-enabled") == false) {
        return std::nullopt;
    }
    const auto exec = value("Exec");
    const auto command = exec ? unescaped(*exec) : std::nullopt;
    const auto words = command ? arguments(*command) : std::nullopt;
    if (!words || words->empty()) return std::nullopt;
    return program(words->front());
}

std::string execArgument(std::string_view argument) {
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
        // A literal percent sign would otherwise start a field code.
        if (c == '%') quoted += '%';
    }
    quoted += '"';
    // The value is a desktop entry string as well, whose escapes are undone before the quoting.
    std::string value;
    for (const char c : quoted) {
        switch (c) {
            case '\\':
                value += "\\\\";
                break;
            case '\n':
                value += "\\n";
                break;
            case '\t':
                value += "\\t";
                break;
            case '\r':
                value += "\\r";
                break;
            default:
                value += c;
        }
    }
    return value;
}

}  // namespace Dormiscope
