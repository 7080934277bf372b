// SPDX-License-Identifier: GPL-3.0-or-later
// "I miei luoghi": saving, renaming and removing places, their surviving a restart, and a
// settings file edited by hand.

#include "catalogue/saved_places.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using solmira::SavedPlace;
using solmira::SavedPlaces;

// Works on real settings files in a temporary folder, which is deleted with this object. The tests
// share the folder, so init clears the file between them.
class SavedPlacesTest : public QObject {
    Q_OBJECT
    QTemporaryDir folder_;

    // Asks the program's own settings where they are kept, so the tests touch the same file that
    // SavedPlaces uses.
    QString settings_path() const { return solmira::program_settings()->fileName(); }

    // The names in the order the places are held, which the tests compare as well.
    static QStringList names(const SavedPlaces& s)
    {
        QStringList out;
        for (const SavedPlace& p : s.places()) out.append(p.name);
        return out;
    }

private slots:
    // Qt Test calls a slot of this name before each test function.
    void init()
    {
        // Each test's settings in a folder of its own, never the user's.
        QVERIFY(folder_.isValid());
        // Has to come before settings_path(), because the path set here applies to settings
        // objects made afterwards.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder_.path());
        QFile::remove(settings_path());
    }

    // The first block does all the changes and then lets its object go, so the second one can know
    // the places only from the settings.
    void saved_renamed_and_removed_survive_a_restart()
    {
        {
            SavedPlaces places;
            QVERIFY(places.places().isEmpty());
            QCOMPARE(places.dropped(), QString());
            // Blanks at the ends are dropped and runs of them inside become one: the name is kept
            // as "Casa dei nonni", as the first refusal below quotes it.
            QCOMPARE(places.save(QStringLiteral("  Casa   dei nonni "), 46.05173, 8.19374), QString());
            QCOMPARE(places.save(QString::fromUtf8("Campo di là"), 45.5, 9.25), QString());
            QCOMPARE(places.save(QStringLiteral("Baita"), 46.1, 8.2), QString());

            // A save to try and words from the reason expected. Empty words mark the one entry
            // that is accepted.
            struct Refused {
                QString name;
                double latitude, longitude;
                const char* says;
            };
            // One character over the limit, 81 where 80 are allowed.
            const QString too_long(SavedPlaces::kLongestName + 1, QLatin1Char('x'));
            const Refused refused[] = {
                {QStringLiteral("casa DEI nonni"), 45.0, 9.0, "c'è già un luogo di nome «Casa dei nonni»"},
                {QStringLiteral("   "), 45.0, 9.0, "il nome è vuoto"},
                {too_long, 45.0, 9.0, "il nome è troppo lungo (al massimo 80 caratteri)"},
                {QStringLiteral("a\tb"), 45.0, 9.0, ""},  // a tab is a blank: saved as "a b"
                {QString::fromUtf8("a\u0007b"), 45.0, 9.0, "il nome contiene caratteri di controllo"},
                {QStringLiteral("Londra"), 51.5007, -0.1246, "fuori dall'Italia"},
                {QStringLiteral("Nessuno"), std::numeric_limits<double>::quiet_NaN(), 9.0,
                 "coordinate non riconosciute"},
                {QStringLiteral("Infinito"), 45.0, std::numeric_limits<double>::infinity(),
                 "coordinate non riconosciute"},
            };
            for (const Refused& r : refused) {
                const QString why = places.save(r.name, r.latitude, r.longitude);
                QVERIFY2(why.contains(QString::fromUtf8(r.says)), qPrintable(r.name + QStringLiteral(": ") + why));
                // contains() is true for empty words whatever the answer, so rows with words also
                // have to give a reason that is not empty.
                if (*r.says) QVERIFY2(!why.isEmpty(), qPrintable(r.name));
            }
            // Succeeds only if the name with the tab was saved with a blank, and clears it away
            // before the names are compared.
            QCOMPARE(places.remove(QStringLiteral("a b")), QString());

            // The place to rename is found whatever the case of its letters.
            QCOMPARE(places.rename(QStringLiteral("CASA DEI NONNI"), QStringLiteral("Casa al lago")), QString());
            // A change of capitals alone is allowed: a place does not count as a duplicate of
            // itself.
            QCOMPARE(places.rename(QStringLiteral("Casa al lago"), QStringLiteral("casa al LAGO")), QString());
            // A refused rename leaves the place as it was; Baita is still there to be removed
            // below.
            QCOMPARE(places.rename(QStringLiteral("Baita"), QString::fromUtf8("campo di là")),
                     QString::fromUtf8("c'è già un luogo di nome «Campo di là»"));
            QCOMPARE(places.rename(QStringLiteral("Rifugio"), QStringLiteral("Baita")),
                     QString::fromUtf8("nessun luogo di nome «Rifugio»"));
            QCOMPARE(places.rename(QStringLiteral("Baita"), QStringLiteral(" ")), QString::fromUtf8("il nome è vuoto"));
            QCOMPARE(places.remove(QStringLiteral("Baita")), QString());
            QCOMPARE(places.remove(QStringLiteral("Baita")), QString::fromUtf8("nessun luogo di nome «Baita»"));
            // A renamed place keeps its position, so the first one saved is still first.
            QCOMPARE(names(places), (QStringList{QStringLiteral("casa al LAGO"), QString::fromUtf8("Campo di là")}));
        }
        // A restart: the same places, in their order, at their points, with no message.
        const SavedPlaces again;
        QCOMPARE(again.dropped(), QString());
        QCOMPARE(names(again), (QStringList{QStringLiteral("casa al LAGO"), QString::fromUtf8("Campo di là")}));
        const std::optional<SavedPlace> home = again.find(QStringLiteral("Casa al lago"));
        QVERIFY(home);
        // QCOMPARE allows doubles a relative difference of about one in 10^12, so a point stored
        // with four decimals, 46.0517, would fail.
        QCOMPARE(home->latitude, 46.05173);
        QCOMPARE(home->longitude, 8.19374);
        QCOMPARE(again.find(QString::fromUtf8("campo di là"))->longitude, 9.25);
        QVERIFY(!again.find(QStringLiteral("Baita")));
    }

    // Each bad entry is left out and named in the one message; the good ones and the other
    // settings stay, and the next start says nothing.
    void a_file_edited_by_hand_loses_only_its_bad_entries()
    {
        QFile file(settings_path());
        // The settings folder may not exist yet, and opening a file does not create it.
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A raw string keeps the backslashes, which QSettings uses in its files to part a group
        // from a key. An unquoted comma, as in entry 1, makes QSettings return a list, while entry
        // 12 is quoted and comes back as one string. Both have to be read.
        file.write(QString::fromUtf8(R"([luoghi]
1\nome=Casa
1\punto=46.05173, 8.19374
2\nome=Londra
2\punto=51.5, -0.12
3\punto=45.0, 9.0
4\nome=Baita
4\punto=N 46° 3.1' E 8° 11.6'
5\nome=casa
5\punto=45.1 9.1
x\nome=Strano
x\punto=45.1 9.1
7\nome=Campo
7\punto=quarantacinque
12\nome=Orto
12\punto="45,5 9,25"

[tabella]
ora=true
)")
                       .toUtf8());
        // Flushes the text to disk before SavedPlaces opens the file.
        file.close();

        const SavedPlaces places;
        // In order of number, 1, 4 and 12; sorted as text, 12 would come before 4. Gaps in the
        // numbering do no harm.
        QCOMPARE(names(places), (QStringList{QStringLiteral("Casa"), QStringLiteral("Baita"), QStringLiteral("Orto")}));
        // The point is read with the same forms as a typed one, here degrees and decimal minutes.
        QCOMPARE(places.find(QStringLiteral("Baita"))->latitude, 46.0 + 3.1 / 60);
        QCOMPARE(places.find(QStringLiteral("Orto"))->longitude, 9.25);
        const QString message = places.dropped();
        for (const char* part :
             {"luogo 2 («Londra»): il punto 51,5000 N 0,1200 O è fuori dall'Italia", "luogo 3: il nome è vuoto",
              "luogo 5: c'è già un luogo di nome «Casa»", "«x»: non è il numero di un luogo",
              "luogo 7 («Campo»): coordinate non riconosciute", "sono stati tolti; gli altri restano"})
            QVERIFY2(message.contains(QString::fromUtf8(part)), qPrintable(message));
        QVERIFY(!message.contains(QStringLiteral("Baita")));

        const SavedPlaces again;
        // The first reading took the bad entries out of the file, so a second one finds nothing to
        // report.
        QCOMPARE(again.dropped(), QString());
        QCOMPARE(names(again), names(places));
        // Read straight from the file, to show that rewriting the places left another group's
        // setting alone.
        QCOMPARE(QSettings(settings_path(), QSettings::IniFormat).value(QStringLiteral("tabella/ora")).toBool(), true);
    }
};

// Written out instead of using QTEST_MAIN, so that the names and the test mode are set before the
// first test asks for a settings path.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("solmira"));
    // Qt's test folders, of this program's own (as window tests have them).
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("SavedPlacesTest"));
    SavedPlacesTest t;
    // The exit code is not zero when a test fails, which is how a test runner learns of it.
    return QTest::qExec(&t, argc, argv);
}

#include "saved_places_test.moc"
