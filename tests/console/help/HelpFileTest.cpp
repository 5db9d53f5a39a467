// The compiled help file beside the program, against its sources in docs/help.

#include "ChmDirectory.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>
#include <set>

namespace wl::testing {
namespace {

// A file that cannot be opened gives the same empty array as an empty file, so callers test
// isEmpty() for both.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Latin-1 turns each byte into one character, so the decoding cannot fail. A missing source comes
// back as empty text and shows up later as a failed match.
QString sourceText(const QString& name)
{
    return QString::fromLatin1(readFile(QStringLiteral(WARDLINE_HELP_SOURCES "/") + name));
}

// Collects group 1 of each match in text order, so the pattern needs a pair of capturing brackets.
// Case is ignored: HREF= is found as well as href=.
QStringList captures(const QString& text, const QString& pattern)
{
    QStringList found;
    auto it = QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(1);
    return found;
}

// The strings in #SYSTEM may end in NUL bytes, which would make the comparison with a plain
// literal fail: "index.html\0" becomes "index.html".
QByteArray withoutTrailingNuls(QByteArray b)
{
    while (b.endsWith('\0'))
        b.chop(1);
    return b;
}

struct ContentsEntry {
    QString name;
    QString topic;
};

// The entries of the contents file that lead to a topic, in order.
std::vector<ContentsEntry> contents()
{
    std::vector<ContentsEntry> entries;
    // Local must follow Name directly, so a heading without a Local parameter yields no entry.
    // [^"]* keeps a value inside its own quotes.
    static const QRegularExpression object(
        QStringLiteral("<OBJECT type=\"text/sitemap\">\\s*<param name=\"Name\" value=\"([^\"]*)\">\\s*"
                       "<param name=\"Local\" value=\"([^\"]*)\">"),
        QRegularExpression::CaseInsensitiveOption);
    auto it = object.globalMatch(sourceText(QStringLiteral("wdlhelp.hhc")));
    while (it.hasNext()) {
        const auto m = it.next();
        entries.push_back({m.captured(1), m.captured(2)});
    }
    return entries;
}

QStringList topics()
{
    return QDir(QStringLiteral(WARDLINE_HELP_SOURCES)).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

class HelpFile : public ::testing::Test {
protected:
    // A fatal failure here makes the test body be skipped, so the tests may use chm without
    // checking error() again.
    void SetUp() override
    {
        const QByteArray bytes = readFile(QStringLiteral(WARDLINE_HELP_FILE));
        ASSERT_FALSE(bytes.isEmpty()) << "no help file at " WARDLINE_HELP_FILE;
        chm = ChmDirectory::read(bytes);
        ASSERT_TRUE(chm.error().isEmpty()) << chm.error().toStdString();
    }

    ChmDirectory chm;
};

TEST_F(HelpFile, IsACompiledHelpFileWithItsTitleContentsAndFirstTopic)
{
    const auto system = chm.uncompressed(QStringLiteral("/#SYSTEM"));
    ASSERT_TRUE(system.has_value()) << "no #SYSTEM in the uncompressed section";
    const auto records = systemRecords(*system);
    // Fatal, because at() below throws on a missing code.
    ASSERT_TRUE(records.count(0) && records.count(2) && records.count(3));
    EXPECT_EQ(withoutTrailingNuls(records.at(0)), "wdlhelp.hhc");
    EXPECT_EQ(withoutTrailingNuls(records.at(2)), "index.html");
    EXPECT_EQ(withoutTrailingNuls(records.at(3)), "Wardline Help");
    EXPECT_TRUE(chm.contains(QStringLiteral("/wdlhelp.hhc")));
    EXPECT_TRUE(chm.contains(QStringLiteral("::DataSpace/Storage/MSCompressed/Content")));
}

TEST_F(HelpFile, HoldsEveryTopicEachInTheContentsUnderItsTitle)
{
    const QStringList sources = topics();
    ASSERT_GE(sources.size(), 10);
    // Viewers choose how to show a topic by its extension; Debian's MIME data files ".htm" under XHTML too,
    // and xchm then shows such a topic as source text.
    EXPECT_EQ(QDir(QStringLiteral(WARDLINE_HELP_SOURCES)).entryList({QStringLiteral("*.htm")}, QDir::Files),
              QStringList());
    std::set<QString> listed;
    for (const ContentsEntry& e : contents()) {
        EXPECT_TRUE(listed.insert(e.topic).second) << e.topic.toStdString() << " is listed twice";
        EXPECT_TRUE(sources.contains(e.topic)) << "the contents list " << e.topic.toStdString()
                                               << ", which docs/help lacks";
        // Comparing with a one-element list demands exactly one title, equal to the entry's name;
        // a page with none or two fails.
        const QStringList titles = captures(sourceText(e.topic), QStringLiteral("<title>([^<]*)</title>"));
        EXPECT_EQ(titles, QStringList{e.name}) << e.topic.toStdString();
    }
    const QString project = sourceText(QStringLiteral("wdlhelp.hhp"));
    const QString files = project.mid(project.indexOf(QStringLiteral("[FILES]")));
    for (const QString& topic : sources) {
        SCOPED_TRACE(topic.toStdString());
        EXPECT_TRUE(listed.count(topic)) << "not in the contents";
        // Each topic needs a line of its own: escaping keeps the dot literal, the anchors refuse
        // "xindex.html" for "index.html", and \r? allows for Windows line ends, since $ matches
        // before the \n and not before the \r.
        EXPECT_TRUE(files.contains(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(topic) +
                                                          QStringLiteral("\\r?$"),
                                                      QRegularExpression::MultilineOption)))
            << "not among the project's files";
        EXPECT_TRUE(chm.contains(QStringLiteral("/") + topic)) << "not in the compiled file";
    }
}

TEST_F(HelpFile, EveryLinkLeadsToATopicAndItsMark)
{
    const QStringList sources = topics();
    for (const QString& topic : sources) {
        for (const QString& link : captures(sourceText(topic), QStringLiteral("href=\"([^\"]*)\""))) {
            SCOPED_TRACE((topic + QStringLiteral(" -> ") + link).toStdString());
            // Any colon counts as a scheme, such as http: or mailto:. The assertion ends the whole
            // test at the first such link.
            ASSERT_FALSE(link.contains(QLatin1Char(':'))) << "a link out of the help file";
            // "a.html#b" splits into target "a.html" and mark "b". A bare "#b" leaves an empty
            // target, which the next assertion refuses, so links within a page must name the page
            // too.
            const QString target = link.section(QLatin1Char('#'), 0, 0);
            const QString mark = link.section(QLatin1Char('#'), 1);
            ASSERT_TRUE(sources.contains(target));
            EXPECT_TRUE(chm.contains(QStringLiteral("/") + target));
            if (!mark.isEmpty()) {
                EXPECT_TRUE(sourceText(target).contains(QStringLiteral("name=\"") + mark + QStringLiteral("\"")));
            }
        }
    }
}

TEST_F(HelpFile, DescribesEveryWindowByItsCaption)
{
    // simplified() turns line breaks and runs of blanks into one blank on both sides, so a caption
    // wrapped in the source is still found and the two blanks in "Wardline  Version 3.0" do not
    // matter.
    QString all;
    for (const QString& topic : topics())
        all += sourceText(topic).simplified();
    const char* const captions[] = {
        "Wardline  Version 3.0",  "Add Server",     "Select Computer :",  "Setup services for monitoring",
        "Setup Alert",            "Server Properties", "Wardline Info",   "Set Email Options",
        "Test SMTP eMail",        "Test Outlook eMail", "Wardline Instant Report", "Report Filter Options",
        "Automate",               "Save File As",   "Info",
    };
    for (const char* caption : captions)
        EXPECT_TRUE(all.contains(QString::fromLatin1(caption).simplified())) << caption;
}

} // namespace
} // namespace wl::testing
