/*
 * Gives the process a throwaway folder tree and points its environment at it.
 * setUpPrivateEnvironment makes a unique root and keeps its path in g_root, which privateHome and
 * tearDownPrivateEnvironment read, so it has to run first. processHasHome uses no shared state and
 * asks /proc instead.
 */
#include "testing/TestEnvironment.h"

#include <QFile>

#include <QByteArray>
#include <QDir>

#include <cstdlib>
#include <string>

#include <sys/stat.h>

namespace testing_support {
namespace {

std::string g_root;

void makeFolder(const std::string& path, const char* variable)
{
    ::mkdir(path.c_str(), 0700);
    if (variable)
        ::setenv(variable, path.c_str(), 1);
}

}  // namespace

void setUpPrivateEnvironment()
{
    const char* base = std::getenv("TMPDIR");
    // mkdtemp overwrites the six X's in place, so the pattern is a writable string; with TMPDIR
    // unset or empty it starts as /tmp/suite-test-XXXXXX.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/suite-test-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        std::abort();
    g_root = pattern;
    // mkdir makes one level at a time, so parents come before their children.
    makeFolder(g_root + "/home", "HOME");
    makeFolder(g_root + "/home/.config", "XDG_CONFIG_HOME");
    makeFolder(g_root + "/home/.local", nullptr);
    makeFolder(g_root + "/home/.local/share", "XDG_DATA_HOME");
    makeFolder(g_root + "/home/.local/state", "XDG_STATE_HOME");
    makeFolder(g_root + "/home/.cache", "XDG_CACHE_HOME");
    makeFolder(g_root + "/home/Documents", nullptr);
    makeFolder(g_root + "/runtime", "XDG_RUNTIME_DIR");
    makeFolder(g_root + "/tmp", "TMPDIR");
    // Offscreen, unless a test that runs itself under a virtual X server asks for xcb.
    const char* platform = std::getenv("SUITE_TEST_QPA_PLATFORM");
    ::setenv("QT_QPA_PLATFORM", platform && *platform ? platform : "offscreen", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    // Sounds play to libcanberra's null driver: tests stay silent.
    ::setenv("CANBERRA_DRIVER", "null", 1);
}

QString privateHome()
{
    return QString::fromStdString(g_root + "/home");
}

void tearDownPrivateEnvironment()
{
    // An empty path would make QDir mean the working directory, and that would be deleted.
    if (!g_root.empty())
        QDir(QString::fromStdString(g_root)).removeRecursively();
}

bool processHasHome(qint64 pid, const QString& home)
{
    QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!environment.open(QIODevice::ReadOnly))
        return false;
    // Entries end in NUL and are compared whole, so /x/home does not match HOME=/x/home2.
    return environment.readAll().split('\0').contains("HOME=" + home.toLocal8Bit());
}

}  // namespace testing_support
