/*
 * Loads a network description from a JSON file and writes one back as text in a fixed layout.
 * Loading parses the text with Qt, then scans the same text a second time to learn on which line
 * each value starts, because Qt's parsed values carry no positions. The reader then walks the
 * parsed values, fills the description and turns the first fault into a message with file name and
 * line. Writing builds the text by hand, key by key, and hands it over to replace the file's
 * content. Both directions share the word tables for service states and start types.
 */
#include "platform/sim/NetworkFile.h"

#include "platform/AnsiCodePage.h"
#include "platform/FileReplace.h"
#include "platform/sim/Ipv4Text.h"
#include "platform/sim/SimNames.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace wl::platform {

namespace {

// The file is UTF-8; the network's texts are ANSI, as the calls that hand them to the program.
std::string toAnsi(const QString& text)
{
    return ansi::fromUtf16(text.toStdU16String());
}

QString fromAnsi(const std::string& text)
{
    return QString::fromStdU16String(ansi::toUtf16(text));
}

// The position in the table is the state code less one: "stopped" is 1, "running" 4 and "paused"
// 7. Reordering the words would change what existing files mean.
constexpr std::array<const char*, 7> STATE_WORDS = {"stopped",          "start-pending", "stop-pending", "running",
                                                    "continue-pending", "pause-pending", "paused"};
// Here the position is the code itself, counted from 0: "boot" is 0, "automatic" 2 and "disabled"
// 4.
constexpr std::array<const char*, 5> START_TYPE_WORDS = {"boot", "system", "automatic", "manual", "disabled"};

// Where each value of a (valid) JSON text starts: its 1-based line by its path ("/computers/0/name").
class JsonLines final {
public:
    // The whole text is scanned once, here, with the empty path standing for the root value;
    // lineOf() afterwards just looks up the finished map.
    explicit JsonLines(const QByteArray& text) : m_text(text) { value(QString()); }

    // The line of the value at path, or of its nearest enclosing value that was found.
    int lineOf(QString path) const
    {
        // Cuts one path step at a time until a recorded value turns up: "/computers/2/name" falls
        // back to "/computers/2", then "/computers", then the root. This is needed for keys
        // written with escapes, which are recorded as they stand in the text and so do not match
        // the plain key.
        while (true) {
            if (const auto it = m_lines.find(path); it != m_lines.end())
                return it.value();
            const qsizetype slash = path.lastIndexOf('/');
            if (slash < 0)
                return 1;
            path.truncate(slash);
        }
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    // Gives NUL past the end, so callers may compare the character without testing for the end
    // first.
    char current() const { return atEnd() ? '\0' : m_text[m_pos]; }

    // The one place where m_line grows, so blanks must be skipped through here. Only the line feed
    // counts, which makes a CR LF pair one line.
    void skipBlanks()
    {
        while (!atEnd() && (current() == ' ' || current() == '\t' || current() == '\r' || current() == '\n')) {
            if (current() == '\n')
                ++m_line;
            ++m_pos;
        }
    }

    // Must be called on the opening quote and ends just behind the closing one. A backslash takes
    // the next character with it, so the quote in "a\"b" does not end the string. Escapes stay
    // undecoded in the result.
    QString string()
    {
        const qsizetype start = ++m_pos;
        while (!atEnd() && current() != '"')
            m_pos += current() == '\\' ? 2 : 1;
        const QString raw = QString::fromUtf8(m_text.mid(start, m_pos - start));
        ++m_pos;
        return raw;
    }

    // Blanks are skipped before the line is recorded, so a value on the line below its key gets
    // its own line. Objects and lists come back here for their contents, with a longer path.
    void value(const QString& path)
    {
        skipBlanks();
        if (atEnd())
            return;
        m_lines.insert(path, m_line);
        switch (current()) {
        case '{':
            members(path);
            break;
        case '[':
            elements(path);
            break;
        case '"':
            string();
            break;
        default:
            // Numbers, true, false and null end at a separator, a closing bracket or a blank,
            // which is left for the caller to handle.
            while (!atEnd() && !std::strchr(",]} \t\r\n", current()))
                ++m_pos;
        }
    }

    // Starts on the opening brace and ends behind the closing one. The member "name" of the value
    // at "/computers/0" is recorded as "/computers/0/name".
    void members(const QString& path)
    {
        ++m_pos;
        while (true) {
            skipBlanks();
            if (atEnd() || current() == '}')
                break;
            if (current() == ',') {
                ++m_pos;
                continue;
            }
            const QString key = string();
            skipBlanks();
            if (current() == ':')
                ++m_pos;
            value(path + '/' + key);
        }
        ++m_pos;
    }

    // Relies on text that the JSON parser has accepted: value() does not step over a stray closing
    // brace, so the loop would not end on one.
    void elements(const QString& path)
    {
        ++m_pos;
        int index = 0;
        while (true) {
            skipBlanks();
            if (atEnd() || current() == ']')
                break;
            if (current() == ',') {
                ++m_pos;
                continue;
            }
            // The index grows with the values, not the commas, and so matches the position in the
            // QJsonArray that the reader uses for its paths.
            value(path + '/' + QString::number(index++));
        }
        ++m_pos;
    }

    const QByteArray& m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
    QHash<QString, int> m_lines;
};

// Turns the parsed document into a description; the first fault ends the reading.
class NetworkReader final {
public:
    // The line map is held by reference and must outlive the reader.
    NetworkReader(const QString& fileName, const JsonLines& lines) : m_fileName(fileName), m_lines(lines) {}

    // Absent keys are accepted and leave the defaults, while a key with a value of the wrong type
    // ends the reading. The first fault is the first in the order of these checks, which need not
    // be the topmost in the file. An empty result comes with a message in error().
    std::optional<NetworkDescription> read(const QJsonValue& root)
    {
        if (!root.isObject()) {
            fail(QString(), QStringLiteral("the network must be a JSON object"));
            return std::nullopt;
        }
        const QJsonObject object = root.toObject();
        NetworkDescription network;
        if (!text(object, QString(), "localComputer", network.localComputer) ||
            !names(object, QString(), "messengerNames", network.messengerNames) ||
            !names(object, QString(), "mapiProfiles", network.mapiProfiles))
            return std::nullopt;
        const QJsonValue computers = object.value("computers");
        if (!computers.isUndefined() && !computers.isArray()) {
            fail("/computers", QStringLiteral("\"computers\" must be a list"));
            return std::nullopt;
        }
        // An absent list turns into an empty array, so a file without "computers" gives a network
        // without computers.
        const QJsonArray list = computers.toArray();
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QString path = "/computers/" + QString::number(i);
            ComputerDescription computer;
            if (!readComputer(list[i], path, computer))
                return std::nullopt;
            // A new entry is compared with those already accepted, by the name rule of SimNames,
            // so the message points at the later of two equal names.
            for (const ComputerDescription& other : network.computers) {
                if (SimNames::equal(other.name, computer.name)) {
                    fail(path + "/name", QStringLiteral("duplicate computer name \"%1\"").arg(fromAnsi(computer.name)));
                    return std::nullopt;
                }
            }
            network.computers.push_back(std::move(computer));
        }
        return network;
    }

    const QString& error() const { return m_error; }

private:
    // Returns false in all cases, so that a check can record its message and leave in one
    // statement. The path chooses the line; an absent key has none of its own and is reported at
    // its enclosing value.
    bool fail(const QString& path, const QString& what)
    {
        m_error = QStringLiteral("%1, line %2: %3").arg(m_fileName).arg(m_lines.lineOf(path)).arg(what);
        return false;
    }

    bool readComputer(const QJsonValue& value, const QString& path, ComputerDescription& computer)
    {
        if (!value.isObject())
            return fail(path, QStringLiteral("a computer must be an object"));
        const QJsonObject object = value.toObject();
        if (!name(object, path, "computer", computer.name) || !text(object, path, "address", computer.address) ||
            !flag(object, path, "reachable", computer.reachable) || !flag(object, path, "manager", computer.manager) ||
            !flag(object, path, "requiresSession", computer.requiresSession))
            return false;
        // An empty address is allowed and means that the name resolves to nothing; any other text
        // must be a full dotted address.
        if (!computer.address.empty() && !Ipv4Text::parse(computer.address))
            return fail(path + "/address", QStringLiteral("invalid address \"%1\"").arg(fromAnsi(computer.address)));
        const QJsonValue services = object.value("services");
        if (!services.isUndefined() && !services.isArray())
            return fail(path + "/services", QStringLiteral("\"services\" must be a list"));
        const QJsonArray list = services.toArray();
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QString servicePath = path + "/services/" + QString::number(i);
            ServiceDescription service;
            if (!readService(list[i], servicePath, service))
                return false;
            for (const ServiceDescription& other : computer.services) {
                if (SimNames::equal(other.name, service.name))
                    return fail(servicePath + "/name",
                                QStringLiteral("duplicate service name \"%1\"").arg(fromAnsi(service.name)));
            }
            computer.services.push_back(std::move(service));
        }
        return true;
    }

    // The checks are joined with ||, so the first one that fails stops the rest and its message is
    // not overwritten.
    bool readService(const QJsonValue& value, const QString& path, ServiceDescription& service)
    {
        if (!value.isObject())
            return fail(path, QStringLiteral("a service must be an object"));
        const QJsonObject object = value.toObject();
        if (!name(object, path, "service", service.name) || !text(object, path, "displayName", service.displayName) ||
            !word(object, path, "state", QStringLiteral("state"), stateFromWord, service.state) ||
            !word(object, path, "startType", QStringLiteral("start type"), startTypeFromWord, service.startType) ||
            !text(object, path, "account", service.account) || !text(object, path, "path", service.path) ||
            !names(object, path, "dependsOn", service.dependsOn) || !seconds(object, path, service))
            return false;
        // The fallback is put into the description itself, so a network that is loaded and written
        // again carries the display name in full.
        if (service.displayName.empty())
            service.displayName = service.name;
        return true;
    }

    // A missing name, one that is not a text and an empty one are told apart. The missing key is
    // reported at the object, as there is no value to point at.
    bool name(const QJsonObject& object, const QString& path, const char* what, std::string& out)
    {
        if (!object.contains("name"))
            return fail(path, QStringLiteral("%1 without \"name\"").arg(what));
        if (!text(object, path, "name", out))
            return false;
        if (out.empty())
            return fail(path + "/name", QStringLiteral("\"name\" must not be empty"));
        return true;
    }

    // An absent key counts as success and leaves out as it was, which is how the defaults of the
    // description survive. An explicit null is not a string and is refused.
    bool text(const QJsonObject& object, const QString& path, const char* key, std::string& out)
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined())
            return true;
        if (!value.isString())
            return fail(path + '/' + key, QStringLiteral("\"%1\" must be a text").arg(key));
        out = toAnsi(value.toString());
        return true;
    }

    // Takes JSON booleans and nothing else: 1 or "true" in quotes is refused rather than
    // converted.
    bool flag(const QJsonObject& object, const QString& path, const char* key, bool& out)
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined())
            return true;
        if (!value.isBool())
            return fail(path + '/' + key, QStringLiteral("\"%1\" must be true or false").arg(key));
        out = value.toBool();
        return true;
    }

    // Appends to out, so the caller passes an empty list. After a fault out may hold the entries
    // before it, which does no harm because the whole description is then dropped.
    bool names(const QJsonObject& object, const QString& path, const char* key, std::vector<std::string>& out)
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined())
            return true;
        const QString where = path + '/' + key;
        if (!value.isArray())
            return fail(where, QStringLiteral("\"%1\" must be a list of texts").arg(key));
        const QJsonArray list = value.toArray();
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (!list[i].isString())
                return fail(where + '/' + QString::number(i),
                            QStringLiteral("\"%1\" must be a list of texts").arg(key));
            out.push_back(toAnsi(list[i].toString()));
        }
        return true;
    }

    // Serves both word tables: fromWord does the lookup and what names the kind in the message, as
    // in: unknown start type "auto". The words must match exactly, so "Running" is refused too.
    bool word(const QJsonObject& object, const QString& path, const char* key, const QString& what,
              std::optional<std::uint32_t> (*fromWord)(const QString&), std::uint32_t& out)
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined())
            return true;
        const QString where = path + '/' + key;
        if (!value.isString())
            return fail(where, QStringLiteral("\"%1\" must be a text").arg(key));
        const auto code = fromWord(value.toString());
        if (!code)
            return fail(where, QStringLiteral("unknown %1 \"%2\"").arg(what, value.toString()));
        out = *code;
        return true;
    }

    bool seconds(const QJsonObject& object, const QString& path, ServiceDescription& service)
    {
        const QJsonValue value = object.value("stopsAfterSeconds");
        if (value.isUndefined())
            return true;
        // The range is checked before the cast because converting a double that does not fit an
        // unsigned 32-bit number is undefined. 240 passes, 1.5 fails since its floor is 1, and
        // 4294967295 is the largest value taken.
        const double number = value.toDouble(-1);
        if (!value.isDouble() || number < 0 || number != std::floor(number) ||
            number > std::numeric_limits<std::uint32_t>::max())
            return fail(path + "/stopsAfterSeconds",
                        QStringLiteral("\"stopsAfterSeconds\" must be a whole number of seconds, 0 or more"));
        service.stopsAfterSeconds = static_cast<std::uint32_t>(number);
        return true;
    }

    QString m_fileName;
    const JsonLines& m_lines;
    QString m_error;
};

int lineAtOffset(const QByteArray& text, qsizetype offset)
{
    return 1 + static_cast<int>(text.left(offset).count('\n'));
}

// The ANSI text as a JSON string in UTF-8.
QByteArray quoted(const std::string& text)
{
    QByteArray out = "\"";
    // Works on UTF-8 bytes. Bytes of 0x80 and above belong to longer characters and are copied
    // unchanged; the cast to unsigned char below keeps them from counting as negative and being
    // escaped as control characters.
    for (const char c : fromAnsi(text).toUtf8()) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out +=
                    QByteArray("\\u00") + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
            else
                out += c;
        }
    }
    return out + "\"";
}

// The separator goes in front of each name but the first, so no comma trails and an empty list
// gives [].
QByteArray nameList(const std::vector<std::string>& names)
{
    QByteArray out = "[";
    for (std::size_t i = 0; i < names.size(); ++i)
        out += (i ? ", " : "") + quoted(names[i]);
    return out + "]";
}

QByteArray boolText(bool value)
{
    return value ? "true" : "false";
}

// Writes defaults out too, so the file shows each key that can be edited. The comma after the
// closing brace is left to the caller, who knows whether another service follows.
void writeService(QByteArray& out, const ServiceDescription& s)
{
    const QByteArray in = "          ";
    out += "        {\n";
    out += in + "\"name\": " + quoted(s.name) + ",\n";
    out += in + "\"displayName\": " + quoted(s.displayName) + ",\n";
    // A state outside 1 to 7 would be written as an empty word, which the reader refuses; the
    // start type below has the same limit at 0 to 4.
    out += in + "\"state\": " + quoted(stateWord(s.state).toStdString()) + ",\n";
    out += in + "\"startType\": " + quoted(startTypeWord(s.startType).toStdString()) + ",\n";
    out += in + "\"account\": " + quoted(s.account) + ",\n";
    out += in + "\"path\": " + quoted(s.path) + ",\n";
    out += in + "\"dependsOn\": " + nameList(s.dependsOn) + ",\n";
    out += in + "\"stopsAfterSeconds\": " + QByteArray::number(s.stopsAfterSeconds) + "\n";
    out += "        }";
}

void writeComputer(QByteArray& out, const ComputerDescription& c)
{
    const QByteArray in = "      ";
    out += "    {\n";
    out += in + "\"name\": " + quoted(c.name) + ",\n";
    out += in + "\"address\": " + quoted(c.address) + ",\n";
    out += in + "\"reachable\": " + boolText(c.reachable) + ",\n";
    out += in + "\"manager\": " + boolText(c.manager) + ",\n";
    out += in + "\"requiresSession\": " + boolText(c.requiresSession) + ",\n";
    if (c.services.empty()) {
        out += in + "\"services\": []\n";
    } else {
        out += in + "\"services\": [\n";
        for (std::size_t i = 0; i < c.services.size(); ++i) {
            writeService(out, c.services[i]);
            // JSON allows no comma after the last element, so the last service gets a bare line
            // break.
            out += i + 1 < c.services.size() ? ",\n" : "\n";
        }
        out += in + "]\n";
    }
    out += "    }";
}

} // namespace

// The lower bound matters as much as the upper: for state 0 the unsigned subtraction would wrap to
// a huge index. Codes outside the table give an empty string.
QString stateWord(std::uint32_t state)
{
    return state >= 1 && state <= STATE_WORDS.size() ? QString::fromLatin1(STATE_WORDS[state - 1]) : QString();
}

// The inverse of stateWord(): "paused" is found at index 6 and gives 7.
std::optional<std::uint32_t> stateFromWord(const QString& word)
{
    for (std::size_t i = 0; i < STATE_WORDS.size(); ++i) {
        if (word == QLatin1String(STATE_WORDS[i]))
            return static_cast<std::uint32_t>(i + 1);
    }
    return std::nullopt;
}

QString startTypeWord(std::uint32_t startType)
{
    return startType < START_TYPE_WORDS.size() ? QString::fromLatin1(START_TYPE_WORDS[startType]) : QString();
}

// No shift here, unlike the states: "manual" is found at index 3 and gives 3.
std::optional<std::uint32_t> startTypeFromWord(const QString& word)
{
    for (std::size_t i = 0; i < START_TYPE_WORDS.size(); ++i) {
        if (word == QLatin1String(START_TYPE_WORDS[i]))
            return static_cast<std::uint32_t>(i);
    }
    return std::nullopt;
}

// The result holds either a network and an empty message, or no network and a message that starts
// with the file's name without its folder.
NetworkLoadResult loadNetworkFile(const QString& path)
{
    const QString fileName = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, QStringLiteral("%1: cannot be read (%2)").arg(fileName, file.errorString())};
    QByteArray text = file.readAll();
    // The mark must go before the line scan, which would take it for the start of a plain value
    // and never enter the object behind it.
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3); // a byte order mark, as some editors write

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return {std::nullopt, QStringLiteral("%1, line %2: %3")
                                  .arg(fileName)
                                  .arg(lineAtOffset(text, parseError.offset))
                                  .arg(parseError.errorString())};
    // Made only after parsing has succeeded, as the scan needs valid JSON. It refers to text,
    // which must stay alive and unchanged from here on.
    const JsonLines lines(text);
    NetworkReader reader(fileName, lines);
    // A list at the top is passed on as it is, so that the reader can refuse it with a message of
    // its own.
    const QJsonValue root = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    auto network = reader.read(root);
    return {std::move(network), reader.error()};
}

// Key order and indentation are fixed, so equal descriptions give the same bytes.
QByteArray networkFileText(const NetworkDescription& network)
{
    QByteArray out = "{\n";
    out += "  \"localComputer\": " + quoted(network.localComputer) + ",\n";
    if (network.computers.empty()) {
        out += "  \"computers\": [],\n";
    } else {
        out += "  \"computers\": [\n";
        for (std::size_t i = 0; i < network.computers.size(); ++i) {
            writeComputer(out, network.computers[i]);
            out += i + 1 < network.computers.size() ? ",\n" : "\n";
        }
        out += "  ],\n";
    }
    out += "  \"messengerNames\": " + nameList(network.messengerNames) + ",\n";
    out += "  \"mapiProfiles\": " + nameList(network.mapiProfiles) + "\n";
    out += "}\n";
    return out;
}

// The error pointer may be null, and its text is set only on failure.
bool writeNetworkFile(const QString& path, const NetworkDescription& network, QString* error)
{
    const FileReplaceResult written = replaceFileContent(path, networkFileText(network));
    if (!written.ok && error)
        *error = QStringLiteral("%1: cannot be written (%2)").arg(QFileInfo(path).fileName(), written.errorString);
    return written.ok;
}

} // namespace wl::platform
