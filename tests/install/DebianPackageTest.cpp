// The Debian package made by `cpack -G DEB`: the tree `cmake --install` writes under /usr,
// the dependencies of the libraries the programs link, and the fields Debian expects.
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

struct Outcome { int code = -1; QString out; QString err; };

Outcome run(const QString& program, const QStringList& args, const QString& dir = {},
            const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir);
    p.start(program, args);
    if (!p.waitForFinished(600000)) return {-1, {}, QStringLiteral("did not finish: ") + program};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QString tool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

bool isElf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(4) == QByteArray("\x7f" "ELF");
}

// Every entry below root by its path from there ("usr/bin/loadwise", folders with a
// trailing "/"), and for each file its bytes' hash (empty for programs, which the package
// strips).
std::map<QString, QByteArray> treeOf(const QString& root) {
    std::map<QString, QByteArray> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString rel = QDir(root).relativeFilePath(path);
        if (info.isDir() && !info.isSymLink()) {
            tree[rel + QLatin1Char('/')] = {};
        } else if (info.isSymLink()) {
            tree[rel] = "-> " + info.symLinkTarget().toUtf8();
        } else {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(path);
            tree[rel] = isElf(path) ? QByteArray("program") : QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
        }
    }
    return tree;
}

// The package is built once for every case below.
struct DebianPackage : ::testing::Test {
    static inline QTemporaryDir* work = nullptr;
    static inline QString deb, why;

    static void SetUpTestSuite() {
        for (const char* t : {"dpkg-deb", "dpkg-shlibdeps"})
            if (tool(t).isEmpty()) {
                why = QStringLiteral("%1 is missing (dpkg-dev): the package cannot be built here").arg(QLatin1String(t));
                return;
            }
        if (!QFileInfo(QStringLiteral(LW_CPACK_COMMAND)).isExecutable()) {
            why = QStringLiteral("cpack is missing: the package cannot be built here");
            return;
        }
        work = new QTemporaryDir;
        const Outcome made = run(QStringLiteral(LW_CPACK_COMMAND),
                                 {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), work->path()},
                                 QStringLiteral(LW_BUILD_DIR));
        const QStringList debs = QDir(work->path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
        if (made.code != 0 || debs.size() != 1) {
            why = QStringLiteral("cpack failed:\n") + made.out + made.err;
            return;
        }
        deb = work->filePath(debs[0]);
    }
    static void TearDownTestSuite() {
        delete work;
        work = nullptr;
    }
    void SetUp() override {
        if (tool("dpkg-deb").isEmpty() || !QFileInfo(QStringLiteral(LW_CPACK_COMMAND)).isExecutable() ||
            tool("dpkg-shlibdeps").isEmpty())
            GTEST_SKIP() << qPrintable(why);
        ASSERT_FALSE(deb.isEmpty()) << qPrintable(why);
    }
    static QString field(const char* name) {
        return run(tool("dpkg-deb"), {QStringLiteral("-f"), deb, QString::fromLatin1(name)}).out.trimmed();
    }
};

TEST_F(DebianPackage, IsNamedAndDescribedAsDebianExpects) {
    const QString arch = run(tool("dpkg"), {QStringLiteral("--print-architecture")}).out.trimmed();
    EXPECT_EQ(QFileInfo(deb).fileName(), QStringLiteral("loadwise_3.04-1_%1.deb").arg(arch));
    EXPECT_EQ(field("Package"), QStringLiteral("loadwise"));
    EXPECT_EQ(field("Version"), QStringLiteral("3.04-1"));
    EXPECT_EQ(field("Architecture"), arch);
    EXPECT_EQ(field("Section"), QStringLiteral("sound"));
    EXPECT_EQ(field("Priority"), QStringLiteral("optional"));
    EXPECT_TRUE(field("Maintainer").contains(QRegularExpression(QStringLiteral("^[^<>]+ <[^@<>]+@[^@<>]+>$"))))
        << qPrintable(field("Maintainer"));
    const QStringList description = field("Description").split(QLatin1Char('\n'));
    ASSERT_GE(description.size(), 3);
    EXPECT_EQ(description[0], QStringLiteral("authoring tool for ZEV-300 card player projects"));

    // No maintainer scripts: the file triggers of the type and desktop databases do the refresh.
    const QStringList control = run(tool("dpkg-deb"), {QStringLiteral("-I"), deb}).out.split(QLatin1Char('\n'));
    for (const char* script : {"preinst", "postinst", "prerm", "postrm"})
        EXPECT_FALSE(control.filter(QRegularExpression(QStringLiteral("^\\s+\\d+ bytes,.*\\b%1\\b").arg(QLatin1String(script)))).size())
            << script << " in\n" << qPrintable(control.join(QLatin1Char('\n')));
}

TEST_F(DebianPackage, HoldsTheInstalledTreeUnderUsr) {
    QTemporaryDir unpacked, staged;
    ASSERT_EQ(run(tool("dpkg-deb"), {QStringLiteral("-x"), deb, unpacked.path()}).code, 0);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESTDIR"), staged.path());
    const Outcome install = run(QStringLiteral(LW_CMAKE_COMMAND),
                                {QStringLiteral("--install"), QStringLiteral(LW_BUILD_DIR), QStringLiteral("--prefix"),
                                 QStringLiteral("/usr")},
                                {}, env);
    ASSERT_EQ(install.code, 0) << qPrintable(install.out + install.err);

    const auto packaged = treeOf(unpacked.path());
    const auto installed = treeOf(staged.path());
    std::set<QString> onlyPackaged, onlyInstalled, differing;
    for (const auto& [path, hash] : packaged) {
        const auto it = installed.find(path);
        if (it == installed.end()) onlyPackaged.insert(path);
        else if (it->second != hash) differing.insert(path);
    }
    for (const auto& [path, hash] : installed)
        if (!packaged.count(path)) onlyInstalled.insert(path);
    const auto list = [](const std::set<QString>& s) { return QStringList(s.begin(), s.end()).join(QLatin1Char(' ')).toStdString(); };
    EXPECT_TRUE(onlyPackaged.empty()) << list(onlyPackaged);
    EXPECT_TRUE(onlyInstalled.empty()) << list(onlyInstalled);
    EXPECT_TRUE(differing.empty()) << list(differing);

    for (const char* f : {"usr/bin/loadwise", "usr/bin/loadwise-cli", "usr/share/applications/loadwise.desktop",
                          "usr/share/mime/packages/loadwise.xml", "usr/share/man/man1/loadwise.1.gz",
                          "usr/share/man/man1/loadwise-cli.1.gz", "usr/share/doc/loadwise/copyright",
                          "usr/share/doc/loadwise/changelog.Debian.gz", "usr/share/loadwise/firmware/"})
        EXPECT_TRUE(packaged.count(QString::fromLatin1(f))) << f;
    QFile entry(unpacked.filePath(QStringLiteral("usr/share/applications/loadwise.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("\nExec=/usr/bin/loadwise %f\n"));
    // The programs are stripped of their debugging sections.
    const Outcome sections = run(tool("readelf"), {QStringLiteral("-S"), unpacked.filePath(QStringLiteral("usr/bin/loadwise"))});
    if (sections.code == 0) {
        EXPECT_FALSE(sections.out.contains(QLatin1String(".debug_info")));
    }
}

// Each library the programs link is a dependency, named by the package that holds it.
TEST_F(DebianPackage, DependsOnThePackagesOfTheLinkedLibraries) {
    const QString depends = field("Depends");
    for (const char* p : {"libqt6widgets6", "libqt6gui6", "libqt6core6", "libtag", "libc6", "libstdc++6"})
        EXPECT_TRUE(depends.contains(QRegularExpression(QStringLiteral("(^|, )%1[^,]* \\(>= ").arg(QRegularExpression::escape(QLatin1String(p))))))
            << p << " in " << qPrintable(depends);

    const QString readelf = tool("readelf"), ldconfig = tool("ldconfig");
    if (readelf.isEmpty() || ldconfig.isEmpty()) GTEST_SKIP() << "readelf or ldconfig is missing";
    const QString cache = run(ldconfig, {QStringLiteral("-p")}).out;
    std::set<QString> names;
    for (const char* program : {"loadwise", "loadwise-cli"}) {
        const QString dynamic = run(readelf, {QStringLiteral("-d"), QStringLiteral(LW_BUILD_DIR "/bin/") + QLatin1String(program)}).out;
        for (const auto& m : QRegularExpression(QStringLiteral("\\(NEEDED\\)\\s+Shared library: \\[([^]]+)\\]")).globalMatch(dynamic))
            names.insert(m.captured(1));
    }
    ASSERT_FALSE(names.empty());
    for (const QString& soname : names) {
        const auto m = QRegularExpression(QStringLiteral("\\t%1 \\([^)]*\\) => (\\S+)").arg(QRegularExpression::escape(soname))).match(cache);
        ASSERT_TRUE(m.hasMatch()) << qPrintable(soname);
        // Known to dpkg by the path it installed, before or after the merged /usr.
        Outcome owner = run(tool("dpkg"), {QStringLiteral("-S"), m.captured(1)});
        if (owner.code != 0) owner = run(tool("dpkg"), {QStringLiteral("-S"), QFileInfo(m.captured(1)).canonicalFilePath()});
        ASSERT_EQ(owner.code, 0) << qPrintable(soname) << " belongs to no package";
        const QString owning = owner.out.section(QLatin1Char(':'), 0, 0).trimmed();
        // The package a dependency names: the one the library's symbols file gives (a
        // library package may name another that depends on it), else its owner.
        QString package = owning;
        const QString symbols = run(tool("dpkg-query"), {QStringLiteral("--control-show"), owning, QStringLiteral("symbols")}).out;
        const auto named = QRegularExpression(QStringLiteral("(?m)^%1 (\\S+)").arg(QRegularExpression::escape(soname))).match(symbols);
        if (named.hasMatch()) package = named.captured(1);
        EXPECT_TRUE(depends.contains(QRegularExpression(QStringLiteral("(^|, )%1( |,|$)").arg(QRegularExpression::escape(package)))))
            << qPrintable(soname) << " of " << qPrintable(package) << " missing in " << qPrintable(depends);
    }
}

TEST_F(DebianPackage, LintianFindsNoErrors) {
    const QString lintian = tool("lintian");
    if (lintian.isEmpty()) GTEST_SKIP() << "lintian is missing: the package is not checked";
    const Outcome r = run(lintian, {QStringLiteral("--no-tag-display-limit"), deb});
    const QStringList errors = r.out.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^E: ")));
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(r.out + r.err);
}

}  // namespace
