/*
 * Tests ClientDataSet and DataSetModel against a scratch database made for each test. Banco pipes
 * a script into isql-fb to create two tables, opens them through the QIBASE driver under a unique
 * connection name, and its le method returns query rows as text so the tests can compare them.
 * coluna joins one field's values in the set's current order. The tests cover typed fields and
 * navigation, sorting, filtering and lookup, master-detail links, reading in packets, writing
 * local changes, model display, caching of calculated fields, and releasing a cursor.
 */
#include "data/clientdataset.h"
#include "data/widgets/datasetmodel.h"
#include "shell/orbelerror.h"

#include <QProcess>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace
{

// A scratch database made by isql with two small tables: CIDADE has a key, BAIRRO has none.
struct Banco {
    // The database file lives in this directory, and QTemporaryDir removes it when the fixture
    // ends.
    QTemporaryDir dir;
    // A UUID connection name keeps fixtures from clashing in Qt's global connection registry.
    QString nome = QUuid::createUuid().toString();
    QSqlDatabase db;

    Banco()
    {
        const QString arquivo = dir.filePath("t.fdb");
        // The script goes to isql-fb on standard input; closing the write channel sends
        // end-of-input so that isql finishes.
        QProcess isql;
        isql.start("isql-fb", {"-q"});
        isql.waitForStarted();
        // The script is sent as UTF-8, so SET NAMES UTF8 lets accented names such as ARAXÁ reach
        // the WIN1252 database correctly.
        isql.write(
            QString("SET NAMES UTF8;\ncreate database '%1' user 'SYSDBA' default character set WIN1252;\n"
                    "create table CIDADE (CODIGO varchar(3) not null primary key, NOME varchar(40),"
                    " VALOR double precision, POP numeric(15,0), FUNDACAO date, UF char(2));\n"
                    "insert into CIDADE values ('002', 'SÃO JOÃO', 2.5, 150000, '1900-01-02', 'MG');\n"
                    "insert into CIDADE values ('001', 'ARAXÁ', null, 90000, '1865-12-19', 'MG');\n"
                    "insert into CIDADE values ('003', 'ÁGUA BOA', 10.25, null, null, 'SP');\n"
                    "create table BAIRRO (CODIGO varchar(3), NOME varchar(40));\n"
                    "insert into BAIRRO values ('001', 'CENTRO');\n"
                    "insert into BAIRRO values ('002', 'CENTRO');\n"
                    "insert into BAIRRO values ('002', 'VILA');\n"
                    "insert into BAIRRO values ('002', 'PORTO');\n"
                    "insert into BAIRRO values ('003', 'ALTO');\n"
                    "commit;\n")
                .arg(arquivo)
                .toUtf8());
        isql.closeWriteChannel();
        isql.waitForFinished();
        // EXPECT rather than ASSERT: a failure reports isql's stderr and the constructor goes on
        // to open the database.
        EXPECT_EQ(isql.exitCode(), 0) << isql.readAllStandardError().toStdString();
        db = QSqlDatabase::addDatabase("QIBASE", nome);
        db.setDatabaseName(arquivo);
        db.setUserName("SYSDBA");
        db.setPassword("plumwater");
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    ~Banco()
    {
        // The handle must be released before removeDatabase, because Qt warns when a connection is
        // removed while a QSqlDatabase still refers to it.
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nome);
    }
    // Rows of a query as "a|b;c|d", NULL as "-".
    std::string le(const QString &sql)
    {
        // le also runs INSERT and DELETE statements; those give no rows, so it returns an empty
        // string for them.
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        QStringList linhas;
        while (q.next()) {
            QStringList l;
            for (int i = 0; i < q.record().count(); ++i)
                l << (q.isNull(i) ? "-" : q.value(i).toString());
            linhas << l.join('|');
        }
        return linhas.join(';').toStdString();
    }
};

QString coluna(const ClientDataSet &ds, const QString &campo)
{
    QStringList v;
    // recordCount covers only the rows the filter keeps and, with packets, only the rows read so
    // far.
    for (int i = 0; i < ds.recordCount(); ++i)
        v << ds.valor(i, campo).toString();
    return v.join(',');
}

} // namespace

// The DESDE parameter feeds :DESDE. The calculated field DOBRO is listed after the table's columns
// and doubles VALOR.
TEST(ClientDataSet, OpensWithTypedFieldsNavigatesAndComputes)
{
    Banco b;
    ClientDataSet ds("cdsCidade");
    ds.setCommandText("SELECT * FROM CIDADE WHERE CODIGO >= :DESDE ORDER BY CODIGO");
    ds.setParametro("DESDE", "001");
    ds.addCampoCalculado("DOBRO", QMetaType::Double, 0, [](const ClientDataSet &d, int linha) {
        return d.valor(linha, "VALOR").toDouble() * 2;
    });
    QSignalSpy aberto(&ds, &ClientDataSet::aberto);
    ds.open(b.db);
    EXPECT_EQ(aberto.count(), 1);
    EXPECT_EQ(ds.nomesCampos(), QStringList({"CODIGO", "NOME", "VALOR", "POP", "FUNDACAO", "UF", "DOBRO"}));
    const auto &c = ds.campos();
    // NOME is varchar(40), so its size is 40; VALOR maps to Double.
    EXPECT_EQ(c[1].tamanho, 40);
    EXPECT_EQ(c[2].tipo, QMetaType::Double);
    // numeric(15,0) maps to LongLong, and date maps to QDate.
    EXPECT_EQ(c[3].tipo, QMetaType::LongLong);
    EXPECT_EQ(c[4].tipo, QMetaType::QDate);
    EXPECT_TRUE(c[6].calculado);

    // Opening places the set on the first row, so bof is true.
    EXPECT_EQ(ds.recNo(), 0);
    EXPECT_TRUE(ds.bof());
    // Field names are matched regardless of case here: "nome" finds NOME.
    EXPECT_EQ(ds.texto("nome"), "ARAXÁ");
    EXPECT_TRUE(ds.valor("VALOR").isNull());
    EXPECT_EQ(ds.valor("UF").toString(), "MG"); // CHAR keeps its own width, not the driver's padding
    // Two moves reach row 003, whose VALOR of 10.25 gives DOBRO 20.5.
    ds.next();
    ds.next();
    EXPECT_EQ(ds.valor("DOBRO").toDouble(), 20.5);
    ds.next();
    // A move past the last row sets eof but does not change the row.
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recNo(), 2); // eof stays on the last row
    // Moving back to a row clears eof.
    ds.setRecNo(1);
    EXPECT_FALSE(ds.eof());
    EXPECT_EQ(ds.valor("POP").toLongLong(), 150000);
    EXPECT_EQ(ds.valor("FUNDACAO").toDate(), QDate(1900, 1, 2));
    try {
        ds.valor("XYZ");
        ADD_FAILURE();
    } catch (const OrbelError &e) {
        EXPECT_EQ(e.message(), "Campo 'XYZ' não encontrado");
    }
    // A calculated field cannot be written.
    EXPECT_THROW(ds.setValor("DOBRO", 1.0), OrbelError);

    // Reopening with 999 finds no rows: recNo is -1, and eof and bof are both true.
    ds.setParametro("DESDE", "999");
    ds.open(b.db);
    EXPECT_EQ(ds.recNo(), -1);
    EXPECT_TRUE(ds.eof() && ds.bof());

    // The column NADA does not exist, so the server rejects the query.
    ClientDataSet ruim("cdsRuim");
    ruim.setCommandText("SELECT NADA FROM CIDADE");
    try {
        ruim.open(b.db);
        ADD_FAILURE();
    } catch (const OrbelError &e) { // which set failed, then the server's words
        EXPECT_TRUE(e.message().startsWith("Erro ao abrir cdsRuim.\r\n")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("Column unknown"));
        EXPECT_TRUE(e.message().contains("NADA"));
    }
    EXPECT_FALSE(ruim.active());
}

// NEGATIVO is calculated from VALOR; each ordering below is traced from the three CIDADE rows.
TEST(ClientDataSet, SortsByTypeFiltersAndLocatesExactly)
{
    Banco b;
    ClientDataSet ds("cdsCidade");
    ds.setCommandText("SELECT * FROM CIDADE");
    ds.addCampoCalculado("NEGATIVO", QMetaType::Double, 0, [](const ClientDataSet &d, int linha) {
        return -d.valor(linha, "VALOR").toDouble();
    });
    ds.open(b.db);
    ds.setIndexFieldNames("VALOR"); // numbers, not text: 2.5 before 10.25; NULL first
    EXPECT_EQ(coluna(ds, "CODIGO"), "001,002,003");
    // FUNDACAO: 003 has no date and comes first, then 1865 (001), then 1900 (002).
    ds.setIndexFieldNames("FUNDACAO");
    EXPECT_EQ(coluna(ds, "CODIGO"), "003,001,002");
    ds.setIndexFieldNames("NOME"); // plain comparison: accented capitals after Z
    EXPECT_EQ(coluna(ds, "CODIGO"), "001,002,003");
    // NEGATIVO: 003 gives -10.25, 002 gives -2.5, and 001's NULL VALOR becomes -0, which sorts
    // last.
    ds.setIndexFieldNames("NEGATIVO");
    EXPECT_EQ(coluna(ds, "CODIGO"), "003,002,001");
    EXPECT_THROW(ds.setIndexFieldNames("NADA"), OrbelError);

    // The filter keeps the MG rows in the NEGATIVO order: 002, then 001.
    ds.setFiltro([](const ClientDataSet &d, int linha) { return d.valor(linha, "UF").toString() == "MG"; });
    EXPECT_EQ(coluna(ds, "CODIGO"), "002,001");
    EXPECT_FALSE(ds.locate({"CODIGO"}, {"003"})); // filtered out
    // The lookup matches case exactly, so lowercase text finds nothing.
    EXPECT_FALSE(ds.locate({"NOME"}, {"são joão"}));
    EXPECT_TRUE(ds.locate({"UF", "NOME"}, {"MG", "ARAXÁ"}));
    // recNo counts only filtered rows: ARAXÁ is the second of 002 and 001.
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(ds.procura({"POP"}, {"150000"}), 0); // text against a number compares as text
    EXPECT_EQ(ds.recNo(), 1);
    // An empty filter shows every row again.
    ds.setFiltro({});
    EXPECT_EQ(ds.recordCount(), 3);
}

// bairro follows cidade by CODIGO and shows only the rows of the master's current row.
TEST(ClientDataSet, DetailFollowsMasterAndPacketsArriveOnDemand)
{
    Banco b;
    ClientDataSet cidade("cdsCidade"), bairro("cdsBairro");
    cidade.setCommandText("SELECT CODIGO FROM CIDADE ORDER BY CODIGO");
    bairro.setCommandText("SELECT * FROM BAIRRO");
    bairro.setMestre(&cidade, {"CODIGO"}, {"CODIGO"});
    bairro.open(b.db);
    EXPECT_EQ(bairro.recordCount(), 0); // master closed
    // The master's first row is 001, which has one district.
    cidade.open(b.db);
    EXPECT_EQ(coluna(bairro, "NOME"), "CENTRO");
    cidade.next();
    EXPECT_EQ(coluna(bairro, "NOME"), "CENTRO,VILA,PORTO");
    bairro.append(); // a new detail row belongs to the master's row
    EXPECT_EQ(bairro.valor("CODIGO").toString(), "002");
    bairro.cancel();
    cidade.close();
    // When the master closes, the detail is left empty.
    EXPECT_TRUE(bairro.isEmpty());

    ClientDataSet ds("cdsBairro");
    ds.setCommandText("SELECT * FROM BAIRRO");
    // Rows come two at a time. The callback records "<" before each packet and ">" after it.
    ds.setPacketRecords(2);
    QString avisos;
    ds.setAoBuscarPacote([&](bool antes) { avisos += antes ? "<" : ">"; });
    DataSetModel modelo(ds);
    QSignalSpy reinicios(&modelo, &QAbstractItemModel::modelReset);
    QSignalSpy inseridas(&modelo, &QAbstractItemModel::rowsInserted);
    // Opening reads the first packet only: one "<>" and two rows.
    ds.open(b.db);
    EXPECT_EQ(avisos, "<>");
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_FALSE(ds.tudoLido());
    // The second move goes past row 1, so the second packet arrives: four rows, positioned on row
    // 2.
    ds.next();
    ds.next(); // past the packet: the next one comes
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_TRUE(modelo.canFetchMore({}));
    reinicios.clear();
    // The model's fetchMore reads the fifth and last row. Three packets in all; the grid saw two
    // insertions and no reset.
    modelo.fetchMore({});
    EXPECT_EQ(modelo.rowCount(), 5);
    EXPECT_EQ(reinicios.count(), 0); // the grid keeps its place
    EXPECT_EQ(inseridas.count(), 2);
    // Nothing is left to read, so buscaMais returns false and the set is marked as fully read.
    EXPECT_FALSE(ds.buscaMais());
    EXPECT_TRUE(ds.tudoLido());
    EXPECT_FALSE(modelo.canFetchMore({}));
    EXPECT_EQ(avisos, "<><><>");

    // going to the last row reads the rest at once: one notice, one insertion for the grid
    ds.close();
    // After opening ("<>"), last reads the three remaining rows in one fetch ("<>") and gives the
    // grid a single insertion.
    avisos.clear();
    ds.open(b.db);
    inseridas.clear();
    ds.last();
    EXPECT_EQ(avisos, "<><>");
    EXPECT_EQ(inseridas.count(), 1);
    EXPECT_EQ(ds.recNo(), 4);
    EXPECT_TRUE(ds.tudoLido());
    ds.close();
    // Reading everything for last does not change the packet size: two moves after a new open
    // still leave four rows.
    ds.open(b.db);
    ds.next();
    ds.next();
    EXPECT_EQ(ds.recordCount(), 4) << "the packet size stays for browsing";

    // the notice repaints the screen: a window closed meanwhile closes the set mid-fetch
    ds.setAoBuscarPacote([&](bool antes) {
        if (antes && ds.recordCount() >= 2)
            ds.close();
    });
    ds.open(b.db);
    ds.last();
    EXPECT_FALSE(ds.active());
    EXPECT_TRUE(ds.isEmpty());
}

// Changes are kept locally and sent to CIDADE by applyUpdates, with CODIGO as the key.
TEST(ClientDataSet, LocalChangesAreWrittenBoundAndFailuresStayPending)
{
    Banco b;
    ClientDataSet ds("cdsCidade");
    ds.setCommandText("SELECT CODIGO, NOME, VALOR FROM CIDADE");
    ds.setIndexFieldNames("CODIGO");
    ds.setTabelaAtualizacao("CIDADE", {"CODIGO"});
    int gravacoes = 0;
    // setAposGravar runs after each post and each delete: three posts and two deletes give 5.
    ds.setAposGravar([&] { ++gravacoes; });
    ds.open(b.db);
    ds.append();
    ds.setValor("CODIGO", "000");
    ds.setValor("NOME", "D'ÁGUA");
    ds.post();
    // The index on CODIGO puts the new 000 first.
    EXPECT_EQ(ds.recNo(), 0); // appended rows are kept sorted too
    ASSERT_TRUE(ds.locate({"CODIGO"}, {"002"}));
    ds.edit();
    // The UPDATE finds the row by its old key, 002, and writes 004.
    ds.setValor("CODIGO", "004"); // the key itself changes: found by its old value
    ds.setValor("VALOR", 3.5);
    ds.post();
    // The order is now 000, 001, 003 and 004, with 002 renamed.
    EXPECT_EQ(coluna(ds, "CODIGO"), "000,001,003,004");
    ASSERT_TRUE(ds.locate({"CODIGO"}, {"003"}));
    ds.deleteRecord();
    ds.append();
    ds.setValor("CODIGO", "009");
    ds.post();
    // Row 009 is appended and deleted before any apply, so both changes cancel and no statement is
    // sent for it.
    ds.deleteRecord(); // never reached the table: nothing to send
    EXPECT_EQ(gravacoes, 5);
    ds.applyUpdates(b.db);
    EXPECT_FALSE(ds.temAlteracoes());
    // The quote in D'ÁGUA arrives intact because the values are bound, not pasted into the SQL.
    EXPECT_EQ(b.le("SELECT CODIGO, NOME, VALOR FROM CIDADE ORDER BY CODIGO"),
              "000|D'ÁGUA|-;001|ARAXÁ|-;004|SÃO JOÃO|3.5");

    // no key: rows are found by every old value, NULL included
    ClientDataSet bairro("cdsBairro");
    bairro.setCommandText("SELECT * FROM BAIRRO");
    // BAIRRO has no key, so an UPDATE or DELETE matches a row by every old value; 005 is matched
    // with its NULL NOME.
    bairro.setTabelaAtualizacao("BAIRRO");
    bairro.open(b.db);
    bairro.append();
    bairro.setValor("CODIGO", "005");
    bairro.post();
    bairro.applyUpdates(b.db);
    // After the apply, the current row is still the appended 005, which now becomes O'HARA.
    bairro.edit();
    bairro.setValor("NOME", "O'HARA");
    bairro.post();
    // Only one row holds 002 and CENTRO, so the keyless DELETE removes exactly that row.
    ASSERT_TRUE(bairro.locate({"CODIGO", "NOME"}, {"002", "CENTRO"}));
    bairro.deleteRecord();
    bairro.applyUpdates(b.db);
    EXPECT_EQ(b.le("SELECT CODIGO, NOME FROM BAIRRO ORDER BY CODIGO, NOME"),
              "001|CENTRO;002|PORTO;002|VILA;003|ALTO;005|O'HARA");

    // a refused change raises with the set, the table and the server's text; nothing of the call is
    // written, not even the change before it, and everything stays pending
    ds.append();
    // 007 is new, but 001 repeats a key that already exists, so the server refuses the second
    // insert.
    ds.setValor("CODIGO", "007");
    ds.post();
    ds.append();
    ds.setValor("CODIGO", "001");
    ds.post();
    try {
        ds.applyUpdates(b.db);
        ADD_FAILURE();
    } catch (const OrbelError &e) {
        EXPECT_TRUE(e.message().startsWith("Erro ao gravar as alterações de cdsCidade em CIDADE.\r\n"));
        EXPECT_TRUE(e.message().contains("PRIMARY or UNIQUE KEY")) << e.message().toStdString();
    }
    // The failed apply leaves both inserts pending and writes neither of them.
    EXPECT_TRUE(ds.temAlteracoes());
    EXPECT_EQ(b.le("SELECT COUNT(*) FROM CIDADE"), "3");
    EXPECT_EQ(b.le("SELECT COUNT(*) FROM CIDADE WHERE CODIGO = '007'"), "0");
    // Discarding clears the pending list without undoing the rows: 000, 001, 004, 007 and the
    // second 001 give 5.
    ds.descartaAlteracoes();
    EXPECT_FALSE(ds.temAlteracoes());
    EXPECT_EQ(ds.recordCount(), 5); // the rows keep their new values
}

// CODIGO is hidden, so the model's columns are NOME, VALOR, FUNDACAO and POP at 0 to 3.
TEST(DataSetModel, ShowsVisibleFieldsWithLabelsPicturesAndPtBrTexts)
{
    Banco b;
    ClientDataSet ds("cdsCidade");
    ds.setCommandText("SELECT CODIGO, NOME, VALOR, FUNDACAO, POP FROM CIDADE ORDER BY CODIGO");
    // Labels, masks and visibility are set before opening and apply once the fields are known.
    ds.setRotulo("NOME", "Município");
    ds.setMascara("POP", "###,###,##0");
    ds.setVisivel("CODIGO", false);
    DataSetModel m(ds);
    EXPECT_EQ(m.rowCount(), 0);
    // Before opening the model has no rows; afterwards it has all three.
    ds.open(b.db);
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.columnCount(), 4);
    // Row 1 is 002, whose POP of 150000 is formatted by the mask with a dot for thousands.
    EXPECT_EQ(m.data(m.index(1, 3)).toString(), "150.000");
    // exibicao takes the field's index in the set, not the model's column; row 2 is 003, whose POP
    // is NULL.
    EXPECT_EQ(ds.exibicao(2, ds.indiceCampo("POP")), ""); // NULL shows nothing
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "Município");
    EXPECT_EQ(m.headerData(2, Qt::Horizontal).toString(), "FUNDACAO");
    // Dates show as day/month/year, decimals use a comma, and row 0's NULL VALOR shows as empty.
    EXPECT_EQ(m.data(m.index(0, 2)).toString(), "19/12/1865");
    EXPECT_EQ(m.data(m.index(1, 1)).toString(), "2,5");
    EXPECT_EQ(m.data(m.index(0, 1)).toString(), "");
    // The model's current index follows the set's recNo.
    ds.setRecNo(2);
    EXPECT_EQ(m.linhaDe(m.indiceAtual()), 2);
    ds.close();
    EXPECT_EQ(m.rowCount(), 0);
}

// An update and a delete are applied together. The deleted row is removed on the server first, so
// the apply fails and the update is undone.
TEST(ClientDataSet, AChangeMeetingNoRowOrSeveralIsAnErrorAndNothingIsWritten)
{
    Banco b;
    ClientDataSet ds("cdsCidade");
    ds.setCommandText("SELECT CODIGO, NOME FROM CIDADE ORDER BY CODIGO");
    ds.setTabelaAtualizacao("CIDADE", {"CODIGO"});
    ds.open(b.db);
    // The set opens on 001, so the edit renames ARAXÁ to NOVA.
    ds.edit();
    ds.setValor("NOME", "NOVA");
    ds.post();
    ASSERT_TRUE(ds.locate({"CODIGO"}, {"003"}));
    ds.deleteRecord();
    // le runs the DELETE directly on the connection, outside the set.
    b.le("DELETE FROM CIDADE WHERE CODIGO = '003'"); // gone behind the set's back
    try {
        ds.applyUpdates(b.db);
        ADD_FAILURE();
    } catch (const OrbelError &e) {
        EXPECT_TRUE(e.message().contains("não existe mais")) << e.message().toStdString();
    }
    EXPECT_EQ(b.le("SELECT NOME FROM CIDADE WHERE CODIGO = '001'"), "ARAXÁ"); // the update went back
    EXPECT_TRUE(ds.temAlteracoes());

    // without a key, two equal rows cannot be told apart: changing one would change both
    ClientDataSet bairro("cdsBairro");
    // The keyless set opens before a duplicate 003 ALTO is inserted on the server. Changing its
    // copy would match two rows, so the apply is refused and both rows remain.
    bairro.setCommandText("SELECT * FROM BAIRRO");
    bairro.setTabelaAtualizacao("BAIRRO");
    bairro.open(b.db);
    b.le("INSERT INTO BAIRRO VALUES ('003', 'ALTO')");
    ASSERT_TRUE(bairro.locate({"CODIGO", "NOME"}, {"003", "ALTO"}));
    bairro.setValor("NOME", "BAIXO");
    bairro.post();
    try {
        bairro.applyUpdates(b.db);
        ADD_FAILURE();
    } catch (const OrbelError &e) {
        EXPECT_TRUE(e.message().contains("não é único")) << e.message().toStdString();
    }
    EXPECT_EQ(b.le("SELECT COUNT(*) FROM BAIRRO WHERE NOME = 'ALTO'"), "2");
}

// :codigo is filled from the master's current CODIGO, matched regardless of case, and the detail
// runs its query again for each master row.
TEST(ClientDataSet, DetailByParametersReadsOnlyTheCurrentRowsDetails)
{
    Banco b;
    ClientDataSet cidade("cdsCidade"), bairro("cdsBairro");
    cidade.setCommandText("SELECT CODIGO, NOME FROM CIDADE ORDER BY CODIGO");
    bairro.setCommandText("SELECT * FROM BAIRRO WHERE CODIGO = :codigo ORDER BY NOME");
    bairro.setMestreParametros(&cidade);
    bairro.open(b.db);
    EXPECT_TRUE(bairro.active());
    // With no master row yet, the detail still knows its columns and has no rows.
    EXPECT_EQ(bairro.nomesCampos(), QStringList({"CODIGO", "NOME"})); // columns known without a master row
    EXPECT_EQ(bairro.recordCount(), 0);
    cidade.open(b.db);
    EXPECT_EQ(coluna(bairro, "NOME"), "CENTRO");
    cidade.next();
    // This detail is ordered by NOME in its own query, unlike the field-linked detail above.
    EXPECT_EQ(coluna(bairro, "NOME"), "CENTRO,PORTO,VILA");
    // the master opened again reads the details afresh: a row added meanwhile shows
    b.le("INSERT INTO BAIRRO VALUES ('001', 'NOVO')");
    // Reopening the master makes the detail read afresh, so the row inserted directly appears.
    cidade.open(b.db);
    EXPECT_EQ(coluna(bairro, "NOME"), "CENTRO,NOVO");
    // seguraServidor reports that a prepared statement is held; liberaCursor drops it, and the
    // next master move prepares it again.
    EXPECT_TRUE(bairro.seguraServidor()); // the statement stays prepared between moves
    bairro.liberaCursor();
    EXPECT_FALSE(bairro.seguraServidor());
    cidade.last(); // prepared again when needed
    EXPECT_EQ(coluna(bairro, "NOME"), "ALTO");
    cidade.close();
    EXPECT_TRUE(bairro.isEmpty());

    // With nullptr the detail is detached: it stays empty and holds nothing even when the master
    // opens.
    bairro.setMestreParametros(nullptr); // detached: no rows, nothing held
    cidade.open(b.db);
    EXPECT_TRUE(bairro.isEmpty());
    EXPECT_FALSE(bairro.seguraServidor());
    // Attaching again reads the details of the master's current row, 001.
    bairro.setMestreParametros(&cidade);
    EXPECT_EQ(coluna(bairro, "NOME"), "CENTRO,NOVO");

    ClientDataSet ruim("cdsRuim"); // a placeholder the master does not have
    // No master field is named NADA, so opening fails.
    ruim.setCommandText("SELECT * FROM BAIRRO WHERE CODIGO = :NADA");
    ruim.setMestreParametros(&cidade);
    EXPECT_THROW(ruim.open(b.db), OrbelError);
}

// prefixo is captured by reference, so changing it has no effect on values already cached until
// invalidaCalculados.
TEST(ClientDataSet, CalculatedFieldsAreComputedOncePerRowUntilItChanges)
{
    Banco b;
    ClientDataSet ds("cdsCidade");
    ds.setCommandText("SELECT CODIGO, NOME FROM CIDADE ORDER BY CODIGO");
    QString ordem;
    int prefixo = 0;
    // SIGLA has size 3, so "0-ARAXÁ" is cut to "0-A".
    ds.addCampoCalculado("SIGLA", QMetaType::QString, 3, [&](const ClientDataSet &d, int l) {
        ordem += "S";
        return QString("%1-%2").arg(prefixo).arg(d.valor(l, "NOME").toString());
    });
    // TAMANHO is defined after SIGLA and reads it, giving 3 for the first row.
    ds.addCampoCalculado("TAMANHO", QMetaType::Int, 0, [&](const ClientDataSet &d, int l) {
        ordem += "T";
        return d.valor(l, "SIGLA").toString().size(); // reads the field before it
    });
    ds.setTabelaAtualizacao("CIDADE", {"CODIGO"});
    DataSetModel modelo(ds);
    QSignalSpy mudaram(&modelo, &QAbstractItemModel::dataChanged);
    ds.open(b.db);
    EXPECT_EQ(ds.valor("TAMANHO").toInt(), 3); // the text is cut to its size: "0-A"
    EXPECT_EQ(ds.texto("SIGLA"), "0-A");
    ds.valor("TAMANHO");
    // Model column 2 is SIGLA; reading it again uses the cached row.
    modelo.data(modelo.index(0, 2));
    EXPECT_EQ(ordem, "ST"); // the row once, in the order of definition
    ds.next();
    ds.prior();
    ds.valor("SIGLA");
    EXPECT_EQ(ordem, "ST"); // kept while the row was left and made current again
    modelo.data(modelo.index(1, 2));
    EXPECT_EQ(ordem, "STST"); // the second row, when shown

    prefixo = 1;
    ds.valor("SIGLA");
    EXPECT_EQ(ordem, "STST"); // kept
    // Invalidating the cache makes the model emit dataChanged once.
    ds.invalidaCalculados();  // what the rules read changed
    EXPECT_EQ(mudaram.count(), 1);
    EXPECT_EQ(ds.texto("SIGLA"), "1-A");
    // While the row is being edited, its fields are computed from the edited values: "1-BETIM" cut
    // to "1-B".
    ds.edit();
    ds.setValor("NOME", "BETIM");
    EXPECT_EQ(ds.texto("SIGLA"), "1-B"); // a row in edition is computed afresh
    ds.post();
    const QString antes = ordem;
    EXPECT_EQ(ds.texto("SIGLA"), "1-B"); // its change made it new again
    // The post invalidates the row, so one more computation of both fields follows.
    EXPECT_EQ(ordem, antes + "ST");

    // While rules are suspended, calculated fields read as NULL and no rule runs.
    ds.setRegrasSuspensas(true);
    EXPECT_TRUE(ds.valor("SIGLA").isNull());
    EXPECT_EQ(ordem, antes + "ST");
    ds.setRegrasSuspensas(false);
    EXPECT_EQ(ds.texto("SIGLA"), "1-B");
}

// BAIRRO's five rows stay at positions 0 to 4. Appended rows 100 to 119 fill 5 to 24, with NOME
// NULL for even i and PAR for odd i.
TEST(ClientDataSet, HashedLocateFindsWhatAScanWouldAcrossChanges)
{
    Banco b;
    ClientDataSet ds("cdsBairro");
    ds.setCommandText("SELECT * FROM BAIRRO");
    ds.open(b.db);
    for (int i = 0; i < 20; ++i) { // enough rows for the hash
        ds.append();
        ds.setValor("CODIGO", QString("1%1").arg(i, 2, 10, QChar('0')));
        ds.setValor("NOME", i % 2 ? QVariant("PAR") : QVariant());
        ds.post();
    }
    // Two rows have 002; CENTRO is at position 1.
    EXPECT_EQ(ds.procura({"CODIGO", "NOME"}, {"002", "CENTRO"}), 1); // the first of equal keys
    // The first NULL NOME is row 100, at position 5.
    EXPECT_EQ(ds.procura({"NOME"}, {QVariant()}), 5);                // NULL matches NULL only
    EXPECT_EQ(ds.procura({"CODIGO"}, {"centro"}), -1);
    EXPECT_EQ(ds.procura({"CODIGO"}, {119}), 24); // a number against text compares as text
    // Sorted by CODIGO and NOME, the order is 001, 002 CENTRO, 002 PORTO, 002 VILA, 003, then 100
    // to 119, so the positions found do not change.
    ds.setIndexFieldNames("CODIGO;NOME");
    EXPECT_EQ(ds.procura({"CODIGO", "NOME"}, {"002", "CENTRO"}), 1);
    EXPECT_EQ(ds.procura({"CODIGO"}, {"119"}), 24);
    ASSERT_TRUE(ds.locate({"CODIGO"}, {"002"}));
    // With 002 CENTRO deleted, 002 PORTO moves up to position 1.
    ds.deleteRecord();
    EXPECT_EQ(ds.procura({"CODIGO", "NOME"}, {"002", "PORTO"}), 1);
    // The edited row sorts to the front, and the lookup sees its new key.
    ds.edit();
    ds.setValor("CODIGO", "000");
    ds.post();
    EXPECT_EQ(ds.procura({"CODIGO"}, {"000"}), 0);
    // Positions count only the rows the filter keeps, so 000 is not found and 003 becomes the
    // third row.
    ds.setFiltro([](const ClientDataSet &d, int l) { return d.valor(l, "CODIGO").toString() != "000"; });
    EXPECT_EQ(ds.procura({"CODIGO"}, {"000"}), -1);
    EXPECT_EQ(ds.procura({"CODIGO"}, {"003"}), 2);
}

// With packets of two, the query's cursor on BAIRRO stays open after the first packet.
TEST(ClientDataSet, ReleasingAnUnfinishedPacketCursorFreesTheTable)
{
    Banco b;
    QSqlQuery(b.db).exec("CREATE INDEX IDX_BAIRRO ON BAIRRO (NOME)");
    ClientDataSet ds("cdsBairro");
    ds.setCommandText("SELECT * FROM BAIRRO ORDER BY NOME");
    ds.setPacketRecords(2);
    ds.open(b.db);
    EXPECT_TRUE(ds.seguraServidor());
    // Releasing the cursor stops further reads: the set counts as fully read and keeps the two
    // rows it already has.
    ds.liberaCursor();
    EXPECT_FALSE(ds.seguraServidor());
    EXPECT_TRUE(ds.tudoLido());
    EXPECT_EQ(ds.recordCount(), 2); // what was read stays
    QSqlQuery alter(b.db);
    // The ALTER INDEX on BAIRRO is expected to succeed once no open cursor from the set is reading
    // the table.
    EXPECT_TRUE(alter.exec("ALTER INDEX IDX_BAIRRO INACTIVE")) << alter.lastError().text().toStdString();
}
