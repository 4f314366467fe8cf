// The book tool: a book copied SQLite -> PostgreSQL -> SQLite comes back row for row, with its
// auto-numbering counters; a database that holds tables is refused and left alone.
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "data/DataMod.h"
#include "data/CreditNotes.h"
#include "data/EInvoiceDetails.h"
#include "data/Invoices.h"
#include "data/Engine.h"
#include "data/Errors.h"
#include "tests/support/PgServer.h"
#include "tests/support/TestSupport.h"
#include "tools/zzbook/BookCopy.h"

using namespace zz;

namespace {
// Every row of every table of a SQLite book, in the order written, as text that tells types apart.
QStringList rowsOf(const QString& file)
{
    QStringList out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "zz_rows");
        db.setDatabaseName(file);
        if (!db.open())
            return {"cannot open " + file};
        QSqlQuery q(db);
        std::vector<TableDef> tables = schemaTables();
        if (checkEInvoicingTables(db) == OptionalTables::Complete)
            tables.insert(tables.end(), eInvoicingTables().begin(), eInvoicingTables().end());
        if (checkCreditNoteTables(db) == OptionalTables::Complete)
            tables.insert(tables.end(), creditNoteTables().begin(), creditNoteTables().end());
        for (const TableDef& t : tables) {
            q.exec("SELECT * FROM " + t.name + " ORDER BY rowid");
            while (q.next()) {
                QStringList cells{t.name};
                for (int i = 0; i < q.record().count(); ++i) {
                    const QVariant v = q.value(i);
                    cells << (v.isNull() ? QString("NULL") : QString("%1:%2").arg(v.typeName(), v.metaType().id() == QMetaType::QByteArray ? QString(v.toByteArray().toHex()) : v.toString()));
                }
                out << cells.join('|');
            }
        }
        q.exec("SELECT name, seq FROM sqlite_sequence ORDER BY name");
        while (q.next())
            out << "counter " + q.value(0).toString() + "=" + q.value(1).toString();
    }
    QSqlDatabase::removeDatabase("zz_rows");
    return out;
}

book::BookLocation pgLocation(const QString& database)
{
    const AliasConfig a = test::PgServer::instance()->alias(database);
    book::BookLocation b;
    b.driver = "QPSQL";
    b.database = database;
    b.host = a.host;
    b.user = a.user;
    return b;
}
} // namespace

class TestZzbook : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QString why;
        if (!test::PgServer::instance(&why))
            QSKIP(qPrintable(why));
    }

    void locationsAreReadFromTheCommandLine()
    {
        const auto pg = book::parseLocation("postgresql://ann@server:5433/books");
        QCOMPARE(pg.driver, QStringLiteral("QPSQL"));
        QCOMPARE(pg.user, QStringLiteral("ann"));
        QCOMPARE(pg.host, QStringLiteral("server"));
        QCOMPARE(pg.port, 5433);
        QCOMPARE(pg.database, QStringLiteral("books"));
        QCOMPARE(book::parseLocation("postgresql:///books?host=/run/postgresql").host, QStringLiteral("/run/postgresql"));
        QCOMPARE(book::parseLocation("/home/ann/Zuzevevur.db").driver, QStringLiteral("QSQLITE"));
        QVERIFY(test::errorOf([] { book::parseLocation("postgresql://ann:secret@server/books"); }).contains(".pgpass"));
        QVERIFY(test::errorOf([] { book::parseLocation("postgresql://server/"); }).contains("names no database"));
    }

    void copiedThereAndBackGivesIdenticalRows()
    {
        test::TempHome home;
        const QString original = Engine::resolveAlias().database;
        {
            TDataModule1 dm; // makes the embedded book
            test::runSql("INSERT INTO Customer (Cus_Name, Cus_Address1, Cus_Phone) VALUES ('Müller & Söhne ''quoted''', NULL, '0'), ('b', 'x', NULL), ('gone', NULL, NULL)");
            test::runSql("DELETE FROM Customer WHERE Cus_Name = 'gone'"); // the counter stays above the rows
            test::runSql("INSERT INTO Product (Prod_Code, Prod_Description, Prod_Price) VALUES ('P1', '日本語 ✓', 0.1), ('P2', 'tiny', 1e-7), ('P3', 'big', 123456789.125)");
            test::runSql("INSERT INTO Company (Com_Name, Com_Logo, Inv_Start_No) VALUES ('Us', x'00ff10272e5c', 1003)");
            test::runSql("INSERT INTO VAT (VAT_Percentage) VALUES (15.5)");
            test::runSql("INSERT INTO Invoice (Inv_Number, Cus_Code, Inv_Date, Inv_PayDate, Inv_VAT, Inv_Paid) VALUES (1001, 1, '2026-01-05', '2026-02-28', 15.5, 'YES')");
            test::runSql("INSERT INTO Invoice (Inv_Number, Cus_Code, Inv_Date, Inv_VAT, Inv_Days, Inv_Order_No) VALUES (1002, 2, '2024-02-29', 15.5, '120+', '')");
            test::runSql("INSERT INTO Line (Inv_Number, Prod_Code, Line_Units, Line_Price, Line_Discount, Line_Discount_Price) VALUES "
                 "(1001, 'P1', 3, 0.1, 0, 0.1), (1001, 'P3', 1, 123456789.125, 33, 82716048.71375), (1002, 'P2', -2, 1e-7, 100, 0)");
        }
        Engine::close();

        auto* pg = test::PgServer::instance();
        const auto there = pgLocation(pg->createDatabase());
        const auto checks = book::copyBook(book::parseLocation(original), there);
        QCOMPARE(int(checks.size()), 6);
        QCOMPARE(checks[5].table, QStringLiteral("Line"));
        QCOMPARE(checks[5].targetRows, 3);

        // The copy is a book the program opens.
        Engine::open(pg->alias(there.database));
        QCOMPARE(test::storedValue("SELECT Cus_Name FROM Customer WHERE Cus_Code = 1").toString(), QStringLiteral("Müller & Söhne 'quoted'"));
        QCOMPARE(test::storedValue("SELECT Com_Logo FROM Company").toByteArray(), QByteArray::fromHex("00ff10272e5c"));
        test::runSql("INSERT INTO Customer (Cus_Name) VALUES ('next')");
        QCOMPARE(test::storedValue("SELECT MAX(Cus_Code) FROM Customer").toInt(), 4); // not 3: that number was used
        test::runSql("DELETE FROM Customer WHERE Cus_Name = 'next'");
        Engine::close();

        const QString back = home.path() + "/back.db";
        book::copyBook(there, book::parseLocation(back));
        QStringList before = rowsOf(original);
        QStringList after = rowsOf(back);
        // The counter of customers moved on by the row added and deleted on the server.
        QVERIFY(before.removeOne("counter Customer=3"));
        QVERIFY(after.removeOne("counter Customer=4"));
        QCOMPARE(after, before);
        QVERIFY(before.size() > 10);

        // A database holding tables is refused and left as it was.
        const QString refused = test::errorOf([&] { book::copyBook(book::parseLocation(back), there); });
        QVERIFY2(refused.contains("already holds tables (") && refused.contains("writes only into an empty database"), qPrintable(refused));
        QVERIFY(test::errorOf([&] { book::createBook(book::parseLocation(back)); }).contains("already holds tables"));
    }

    void theEInvoicingDetailsGoAlongBothWays()
    {
        test::TempHome home;
        const QString original = Engine::resolveAlias().database;
        {
            TDataModule1 dm;
            test::runSql("INSERT INTO Customer (Cus_Name) VALUES ('Müller GmbH'), ('Pty Ltd')");
            CompanyEInvoiceDetails company;
            company.country = "DE";
            company.iban = "DE89 3704 0044 0532 0130 00";
            company.paymentTermsDays = 14;
            company.paymentTermsText = "14 Tage netto – zahlbar ohne Abzug";
            saveCompanyEInvoiceDetails(company);
            saveCustomerEInvoiceDetails({1, "DE", "04011000-12345-67", "einkauf@mueller.example"});
            saveCustomerEInvoiceDetails({2, "ZA", "PO-7", ""});
        }
        Engine::close();

        auto* pg = test::PgServer::instance();
        const auto there = pgLocation(pg->createDatabase());
        const auto checks = book::copyBook(book::parseLocation(original), there);
        QCOMPARE(int(checks.size()), 8);
        QCOMPARE(checks[6].table, QStringLiteral("CompanyEInvoicing"));
        QCOMPARE(checks[7].table, QStringLiteral("CustomerEInvoicing"));
        QCOMPARE(checks[7].targetRows, 2);
        QVERIFY(checks[7].sums.contains("sum of Cus_Code 3 = 3"));

        // The program reads them on the server.
        Engine::open(pg->alias(there.database));
        QCOMPARE(loadCompanyEInvoiceDetails()->paymentTermsText, QStringLiteral("14 Tage netto – zahlbar ohne Abzug"));
        QCOMPARE(loadCustomerEInvoiceDetails(1)->buyerReference, QStringLiteral("04011000-12345-67"));
        Engine::close();

        const QString back = home.path() + "/back.db";
        QCOMPARE(int(book::copyBook(there, book::parseLocation(back)).size()), 8);
        const QStringList before = rowsOf(original), after = rowsOf(back);
        QCOMPARE(after, before);
        QCOMPARE(before.filter("CustomerEInvoicing|").size(), 2);

        // A book whose e-invoicing tables are damaged is not copied half.
        const QString damaged = home.path() + "/damaged.db";
        book::copyBook(book::parseLocation(original), book::parseLocation(damaged));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "damage");
            db.setDatabaseName(damaged);
            QVERIFY(db.open());
            test::runSql("DROP TABLE CustomerEInvoicing", db);
        }
        QSqlDatabase::removeDatabase("damage");
        const auto target = pgLocation(pg->createDatabase());
        const QString refused = test::errorOf([&] { book::copyBook(book::parseLocation(damaged), target); });
        QVERIFY2(refused.contains("the table CustomerEInvoicing is missing"), qPrintable(refused));
    }

    void theCreditNotesGoAlongBothWays()
    {
        test::TempHome home;
        const QString original = Engine::resolveAlias().database;
        {
            TDataModule1 dm;
            test::runSql("INSERT INTO Customer (Cus_Name) VALUES ('Müller GmbH')");
            for (int n : {1, 2, 3})
                test::runSql(QString("INSERT INTO Invoice (Inv_Number, Cus_Code, Inv_Date, Inv_Paid, Inv_Cancelled, Inv_Days) "
                                     "VALUES (%1, 1, '2026-12-0%1', 'NO', 'NO', 'CURRENT')").arg(n));
            setNextCreditNoteNumber(41);
            cancelInvoice(1, "Wrong address – ß");
            cancelInvoice(3);
        }
        Engine::close();

        auto* pg = test::PgServer::instance();
        const auto there = pgLocation(pg->createDatabase());
        const auto checks = book::copyBook(book::parseLocation(original), there);
        QCOMPARE(int(checks.size()), 8);
        QCOMPARE(checks[6].table, QStringLiteral("CreditNote"));
        QCOMPARE(checks[6].targetRows, 2);
        QCOMPARE(checks[7].table, QStringLiteral("CreditNoteCounter"));

        // On the server the numbers go on where they stood, and a second credit note of an
        // invoice is refused by the engine.
        Engine::open(pg->alias(there.database));
        QCOMPARE(readCreditNote(41)->reason, QStringLiteral("Wrong address – ß"));
        QCOMPARE(creditNoteOfInvoice(3)->number, 42);
        QCOMPARE(nextCreditNoteNumber(), 43);
        QVERIFY(!test::errorOf([] { test::runSql("INSERT INTO CreditNote (CN_Number, Inv_Number) VALUES (50, 1)"); }).isEmpty());
        Engine::close();

        const QString back = home.path() + "/back.db";
        QCOMPARE(int(book::copyBook(there, book::parseLocation(back)).size()), 8);
        QCOMPARE(rowsOf(back), rowsOf(original));
        QCOMPARE(rowsOf(original).filter("CreditNote|").size(), 2);
    }

    void createMakesABookTheProgramOpens()
    {
        auto* pg = test::PgServer::instance();
        const QString name = pg->createDatabase();
        book::createBook(pgLocation(name));
        Engine::open(pg->alias(name));
        QVERIFY(Engine::isOpen());
        Engine::close();
        // A source that is no complete book is refused before anything is written.
        pg->admin("CREATE DATABASE partial");
        const QString partial = test::errorOf([&] {
            book::copyBook(pgLocation("partial"), pgLocation(pg->createDatabase()));
        });
        QVERIFY2(partial.contains("holds no tables yet"), qPrintable(partial));
    }
};

ZZ_TEST_MAIN(TestZzbook)
#include "test_zzbook.moc"
