/*
 * Exercises the main data module's start and its shared datasets against a seeded database in a
 * temporary home. Each test builds a fresh home, often changes its database or INI behind the
 * module's back through a separate test connection, then constructs a TdmPrincipal on a ScriptedUi
 * and calls Inicia. It then checks the boxes the UI recorded and the database afterwards. Starts
 * that must fail go through iniciaFalhando, which turns the ProgramaEncerrado exception into the
 * last box's text and title. Later tests cover parameters, index switching, cascading deletes,
 * column shapes, the CNAE filter by base year and immediate writes of the summary dataset.
 */
#include "data/fbconexao.h"
#include "data/tdmprincipal.h"
#include "shell/inifile.h"
#include "shell/orbelerror.h"
#include "shell/scriptedui.h"
#include "support/banco.h"
#include "support/temphome.h"

#include <QFile>
#include <gtest/gtest.h>

namespace
{
// Title of the box asking for a restart after a structure update; the tests count boxes by this
// title together with a version text found in their body.
const QString kReiniciar = "Favor reiniciar a aplicação";

// Counts recorded boxes whose title equals titulo and whose text contains trecho. The default
// empty trecho is contained in every text, so it counts all boxes with that title. For example,
// one restart box mentioning 4.00.04 gives 1 for that text and 0 for 4.00.07.
int contaTitulo(const ScriptedUi &ui, const QString &titulo, const QString &trecho = {})
{
    int n = 0;
    for (const auto &m : ui.mensagens())
        if (m.titulo == titulo && m.texto.contains(trecho))
            ++n;
    return n;
}

// Starts a data module and returns the fatal message shown, empty when the start went through.
QString iniciaFalhando(ScriptedUi &ui, QString *titulo)
{
    // The module lives only inside this call, so each attempt starts from a new module, and its
    // connection is gone by the time the result is returned.
    TdmPrincipal dm(ui);
    try {
        dm.Inicia();
    } catch (const ProgramaEncerrado &) {
        *titulo = ui.mensagens().last().titulo;
        // Reads the last recorded box, which relies on the module showing its fatal box before
        // throwing; the ui is shared across calls, so earlier boxes stay behind it.
        return ui.mensagens().last().texto;
    }
    // On a successful start titulo is left untouched, so callers see whatever it held before.
    return {};
}
} // namespace

TEST(DataModuleStart, FirstStartAddsErrorCodesOnceAndLeavesIndexesActive)
{
    auto home = TempHome::seeded();
    {
        // a home made by setup already has the current structure: its first start asks nothing
        ScriptedUi ui;
        TdmPrincipal dm(ui);
        dm.Inicia();
        // Zero here is the baseline that ties the restart boxes counted below to the deleted
        // codes.
        EXPECT_EQ(contaTitulo(ui, kReiniciar), 0);
    }
    // a database of an older version lacks the two codes
    BancoDeTeste(home.banco()).executa("DELETE FROM ERROS WHERE ERRO_CODIGO IN ('17', '18')");
    {
        ScriptedUi ui;
        TdmPrincipal dm(ui);
        dm.Inicia();
        // Exactly one restart box names 4.00.04, the step that adds the codes; the 4.00.07 step
        // has already been applied and must not run again.
        EXPECT_EQ(contaTitulo(ui, kReiniciar, "4.00.04"), 1);
        EXPECT_EQ(contaTitulo(ui, kReiniciar, "4.00.07"), 0);
        // The wait message is shown while the system tables load, and it must be cleared by the
        // end of the start.
        EXPECT_TRUE(ui.aguardes().contains("Carregando tabelas do sistema... aguarde."));
        EXPECT_TRUE(ui.aguardeAtual().isEmpty());
        // The seeded database holds 50 municipalities, as this count expects.
        EXPECT_EQ(dm.cdsMunicipios.recordCount(), 50);
        // Open but empty: being active does not depend on having rows.
        EXPECT_TRUE(dm.cdsDeclaracoes.active());
        EXPECT_EQ(dm.cdsDeclaracoes.recordCount(), 0);
    }
    // A third start finds nothing left to update and shows no box at all, so the update runs only
    // once.
    ScriptedUi ui;
    TdmPrincipal dm(ui);
    dm.Inicia();
    EXPECT_TRUE(ui.mensagens().isEmpty());
    BancoDeTeste b(home.banco());
    // Both codes are back, one row each, with the description the update writes.
    EXPECT_EQ(b.conta("ERROS", "ERRO_CODIGO IN ('17','18')"), 2);
    EXPECT_EQ(b.valor("SELECT ERRO_DESCRICAO FROM ERROS WHERE ERRO_CODIGO='18'").toString(),
              QString("Declaração processada com erro"));
    // No index is left inactive after the update.
    EXPECT_EQ(b.conta("RDB$INDICES", "RDB$INDEX_INACTIVE = 1"), 0);
}

TEST(DataModuleStart, ConfigurationFailuresEndTheProgramWithTheirBoxes)
{
    auto home = TempHome::seeded();
    ScriptedUi ui;
    QString titulo;

    // With the INI gone, the start stops under the connection title with an error icon.
    QFile::remove(home.ini());
    EXPECT_EQ(iniciaFalhando(ui, &titulo), QString("Arquivo INI não encontrado!"));
    EXPECT_EQ(titulo, QString("Erro ao conectar com o banco"));
    EXPECT_EQ(ui.mensagens().last().icone, UserInterface::Icone::Erro);

    // GravaIniDireto writes the key straight into the file; for a missing database file the test
    // only requires some message, not a fixed one.
    GravaIniDireto(home.ini(), "ORBEL", "Database", home.path() + "/bd/NAOEXISTE.GDB");
    EXPECT_FALSE(iniciaFalhando(ui, &titulo).isEmpty());
    EXPECT_EQ(titulo, QString("Erro ao conectar com o banco"));

    // what the clerk can do about it; the engine's English goes to the log for support
    auto falha = [&](const QString &caminho) {
        // falha points the INI at caminho, starts a module, checks the connection title and
        // returns the box text for the caller's own check.
        GravaIniDireto(home.ini(), "ORBEL", "Database", caminho);
        const QString texto = iniciaFalhando(ui, &titulo);
        EXPECT_EQ(titulo, QString("Erro ao conectar com o banco"));
        return texto;
    };
    // A folder path gets its own wording, which names the path.
    EXPECT_TRUE(falha(home.path() + "/bd").startsWith("O caminho " + home.path() + "/bd é uma pasta"));
    // 4096 bytes of 'x' make a file that exists but is no database.
    QFile lixo(home.path() + "/bd/LIXO.GDB");
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write(QByteArray(4096, 'x'));
    lixo.close();
    const QString texto = falha(lixo.fileName());
    EXPECT_TRUE(texto.startsWith("O arquivo " + lixo.fileName() + " não é um banco de dados do ORBEL"))
        << texto.toStdString();
    // The clerk sees the Portuguese text while the log in the home keeps the engine's detail,
    // which is checked here by the junk file's name appearing in it.
    QFile log(home.path() + "/LogORBEL.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains(lixo.fileName().toUtf8())) << "the engine's text is kept for support";

    // a Firebird database of some other program
    {
        // FbConexao creates a valid but empty Firebird database, so the connection succeeds and
        // the failure moves to the table check, shown under the tables title instead of the
        // connection title.
        FbConexao fb;
        fb.criaBanco(home.path() + "/bd/OUTRO.FDB", "SYSDBA", "plumwater");
    }
    GravaIniDireto(home.ini(), "ORBEL", "Database", home.path() + "/bd/OUTRO.FDB");
    EXPECT_TRUE(iniciaFalhando(ui, &titulo).contains("não é um banco do ORBEL: faltam as suas tabelas"));
    EXPECT_EQ(titulo, QString("Erro ao abrir tabelas do banco"));
}

TEST(DataModuleStart, MissingDatabaseKeyGetsTheDefaultPathWritten)
{
    auto home = TempHome::seeded();
    // Replaces the seeded INI with an ORBEL section holding only an empty Backup key, written with
    // CRLF line endings.
    QFile f(home.ini());
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write("[ORBEL]\r\nBackup=\r\n");
    f.close();
    ScriptedUi ui;
    QString titulo;
    // An empty text means Inicia returned normally.
    EXPECT_EQ(iniciaFalhando(ui, &titulo), QString());
    // The start wrote the default path, under the home's bd folder, into the INI.
    EXPECT_EQ(LeIni(home.ini(), "ORBEL", "Database"), home.path() + "/bd/ORBEL.GDB");
}

TEST(DataModuleStart, MissingBaseYearFailsWhileOpeningTheTables)
{
    auto home = TempHome::seeded();
    // Without the base-year parameter, the integer conversion of its value fails on an empty
    // string, and that conversion's message is shown under the tables title.
    BancoDeTeste(home.banco()).executa("DELETE FROM PARAMETROS WHERE CAMPO = 'ANOEXERCICIO'");
    ScriptedUi ui;
    QString titulo;
    EXPECT_EQ(iniciaFalhando(ui, &titulo), QString("'' não é um valor inteiro válido"));
    EXPECT_EQ(titulo, QString("Erro ao abrir tabelas do banco"));
}

TEST(DataModuleStart, ValidationColumnMovesToTheHistoryOnce)
{
    auto home = TempHome::seeded();
    {
        BancoDeTeste b(home.banco());
        // Puts the database back in the shape it had before the column move: DEC_VALIDACAO on
        // DECLARACOES and not on HISTORICO.
        b.executa("ALTER TABLE HISTORICO DROP DEC_VALIDACAO");
        b.executa("ALTER TABLE DECLARACOES ADD DEC_VALIDACAO VARCHAR(25)");
    }
    {
        ScriptedUi ui;
        TdmPrincipal dm(ui);
        dm.Inicia();
        // Two boxes mention 4.00.07 on this start, against none in the first test, whose database
        // already had the column in place.
        EXPECT_EQ(contaTitulo(ui, kReiniciar, "4.00.07"), 2);
    }
    ScriptedUi ui;
    TdmPrincipal dm(ui);
    dm.Inicia();
    // The second start shows none, so the move happens once and leaves the column only on
    // HISTORICO.
    EXPECT_EQ(contaTitulo(ui, kReiniciar, "4.00.07"), 0);
    BancoDeTeste b(home.banco());
    EXPECT_EQ(b.conta("RDB$RELATION_FIELDS",
                      "RDB$FIELD_NAME = 'DEC_VALIDACAO' AND RDB$RELATION_NAME = 'HISTORICO'"),
              1);
    EXPECT_EQ(b.conta("RDB$RELATION_FIELDS",
                      "RDB$FIELD_NAME = 'DEC_VALIDACAO' AND RDB$RELATION_NAME = 'DECLARACOES'"),
              0);
}

TEST(ParameterStore, ValuesRoundTripUnchangedAndAreSeenAtOnce)
{
    auto home = TempHome::seeded();
    ScriptedUi ui;
    TdmPrincipal dm(ui);
    dm.Inicia();
    // A name never written reads as an empty string, not as an error.
    EXPECT_EQ(dm.LeParametro("NUNCAGRAVADO"), QString());
    // The apostrophe and the accented letter check that the value goes through unchanged.
    dm.GravaParametro("ULTIMOMUNICREL", "D'ÁGUA");
    EXPECT_EQ(dm.LeParametro("ULTIMOMUNICREL"), QString("D'ÁGUA"));
    dm.GravaParametro("ULTIMOMUNICREL", "001");
    EXPECT_EQ(dm.LeParametro("ULTIMOMUNICREL"), QString("001"));
    // Writing the same name twice updates one row rather than adding a second.
    EXPECT_EQ(BancoDeTeste(home.banco()).conta("PARAMETROS", "CAMPO = 'ULTIMOMUNICREL'"), 1);
    // 2023 is the base year stored in the seeded database, and other tests rely on it too.
    EXPECT_EQ(dm.LeParametro("ANOEXERCICIO"), QString("2023"));
}

TEST(Indexes, TheEightSwitchOffAndOnAgain)
{
    auto home = TempHome::seeded();
    ScriptedUi ui;
    TdmPrincipal dm(ui);
    dm.Inicia();
    BancoDeTeste b(home.banco());
    // The eight indexes HabilitaIndices switches. The first count of 8 proves that each name
    // exists, so the inactive counts below cover all of them.
    const QString oito =
        "RDB$INDEX_NAME IN ('IDX_ATIVOS_MUNIC_CODIGO','IDX_CNAEF','IDX_MUNIC_IE_NOME','DECLARACOES_IE',"
        "'DECLARACOES_MUNIC_CODIGO','DECLARACOES_EXERCICIO','IDX_VAF_MUDANCA_MUNIC_1','IDX_DEC_SIMEI_1')";
    EXPECT_EQ(b.conta("RDB$INDICES", oito), 8);
    dm.HabilitaIndices(false);
    EXPECT_EQ(b.conta("RDB$INDICES", oito + " AND RDB$INDEX_INACTIVE = 1"), 8);
    EXPECT_TRUE(ui.aguardes().contains("Desabilitando índices... aguarde."));
    // Switching them back on leaves none inactive and clears the wait message.
    dm.HabilitaIndices(true);
    EXPECT_EQ(b.conta("RDB$INDICES", oito + " AND RDB$INDEX_INACTIVE = 1"), 0);
    EXPECT_TRUE(ui.aguardeAtual().isEmpty());
    // the capture's own lookup indexes are never switched off
    EXPECT_EQ(b.conta("RDB$INDICES", "RDB$INDEX_NAME = 'IDX_ATIVOS_CNPJ'"), 1);
}

TEST(Schema, DeletingADeclarationTakesItsPerDeclarationRowsAlong)
{
    auto home = TempHome::seeded();
    BancoDeTeste b(home.banco());
    // The fourteen per-declaration tables whose rows are expected to go with their declaration.
    const QStringList tabelas = {"DEC_VAF",       "DEC_VAFDETALHES", "DEC_DO",          "DEC_DRO",
                                 "DEC_ESTOQUE",   "DEC_ENTESTADO",   "DEC_ENTOUTROS",   "DEC_ENTEXTERIOR",
                                 "DEC_SAIESTADO", "DEC_SAIOUTROS",   "DEC_SAIEXTERIOR", "DEC_ENTRADASSAIDAS",
                                 "DEC_SIMPLES",   "DEC_VAFEXCLUSOES"};
    // Two declarations get identical rows, so deleting DEC_ID 1 shows both that its rows go and
    // that the rows of DEC_ID 2 stay.
    for (int id : {1, 2}) {
        b.executa("INSERT INTO DECLARACOES (DEC_ID, DEC_IE, MUNIC_CODIGO) VALUES (?, '123', '001')", {id});
        // HISTORICO_ID 1 is used for both declarations, so these inserts succeed only if
        // HISTORICO_ID alone is not unique.
        b.executa("INSERT INTO HISTORICO (HISTORICO_ID, DEC_ID) VALUES (1, ?)", {id});
        b.executa("INSERT INTO HIST_ERROS (HISTORICO_ID, DEC_ID, ERRO_CODIGO) VALUES (1, ?, '03')", {id});
        b.executa("INSERT INTO DEC_TOTAL_SN (DEC_ID) VALUES (?)", {id});
        for (const QString &t : tabelas) {
            // DEC_VAFDETALHES is the one table also given MUNIC_CODIGO and TIPO_DETALHAMENTO;
            // every other table gets only DEC_ID.
            const QString extra = t == "DEC_VAFDETALHES"
                                      ? ", MUNIC_CODIGO, TIPO_DETALHAMENTO) VALUES (?, '001', '01')"
                                      : ") VALUES (?)";
            b.executa("INSERT INTO " + t + " (DEC_ID" + extra, {id});
        }
    }
    // The delete runs straight in the database, so only the schema's own cascades act here, not
    // program code.
    b.executa("DELETE FROM DECLARACOES WHERE DEC_ID = 1");
    for (const QString &t : tabelas + QStringList{"HISTORICO", "HIST_ERROS"}) {
        EXPECT_EQ(b.conta(t, "DEC_ID = 1"), 0) << t.toStdString();
        EXPECT_EQ(b.conta(t, "DEC_ID = 2"), 1) << t.toStdString();
    }
    // the program deletes these itself
    EXPECT_EQ(b.conta("DEC_TOTAL_SN", "DEC_ID = 1"), 1);

    // Deleting a history row also takes its HIST_ERROS rows.
    b.executa("DELETE FROM HISTORICO WHERE DEC_ID = 2");
    EXPECT_EQ(b.conta("HIST_ERROS", "DEC_ID = 2"), 0);
}

TEST(Schema, WidenedColumnsAndIrregularNamesAreThere)
{
    auto home = TempHome::seeded();
    BancoDeTeste b(home.banco());
    // INDICE takes a comma-decimal text with seven decimals and ATIVOS.ENDERECO a 221-character
    // value; each insert fails if the column is narrower.
    b.executa(
        "INSERT INTO MUNIC_INDICES (INDICE_CODIGO, MUNIC_CODIGO, INDICE) VALUES ('P', '001', '12,3456789')");
    b.executa("INSERT INTO ATIVOS (IE, ENDERECO) VALUES ('1', ?)", {QString(221, 'x')});
    EXPECT_EQ(b.conta("ATIVOS"), 1);
    // These columns are named exactly as the schema has them, so renaming any of them breaks these
    // inserts.
    b.executa("INSERT INTO DEC_VAF (DEC_ID, TOTAL_GERAL_OUTRAS_ENTRADAS_ANT) VALUES (1, 2.5)");
    b.executa("INSERT INTO DEC_ENTRADASSAIDAS (DEC_ID, SAIDAS_TRANSFERENCIA_MERCADORIA) VALUES (1, 2.5)");
    b.executa("INSERT INTO DEC_VAFEXCLUSOES (DEC_ID, ENERGIA_COMUNICACAO_ETNRADA) VALUES (1, 2.5)");
    b.executa("INSERT INTO DEC_TOTAL_SN (DEC_ID, DEC_TOTAL_SERVICO_TRANSPOTE) VALUES (1, 2.5)");
    EXPECT_EQ(b.conta("DEC_VAF"), 1);
}

TEST(SharedDatasets, CnaeCodesFollowTheBaseYear)
{
    auto home = TempHome::seeded();
    BancoDeTeste b(home.banco());
    b.executa("DELETE FROM CNAEF");
    // Only the final date differs between the three codes.
    b.executa("INSERT INTO CNAEF VALUES ('4711301', 'VIGENTE', '00', '2000-01-01', '2099-12-31')");
    b.executa("INSERT INTO CNAEF VALUES ('4711302', 'ENCERRADO', '00', '2000-01-01', '2019-12-31')");
    b.executa("INSERT INTO CNAEF VALUES ('4711303', 'ATE O DIA', '00', '2000-01-01', '2020-01-01')");
    // With base year 2019, the code ending 2019-12-31 is dropped and the one ending 2020-01-01 is
    // kept. The dataset therefore keeps a code only when its last date falls after the base year's
    // last day, and 2 of the 3 rows remain.
    b.executa("UPDATE PARAMETROS SET VALOR = '2019' WHERE CAMPO = 'ANOEXERCICIO'");
    ScriptedUi ui;
    TdmPrincipal dm(ui);
    dm.Inicia();
    EXPECT_EQ(dm.cdsCNAEF.recordCount(), 2);
    // procura returns -1 when no row matches, and a row index of at least 0 otherwise.
    EXPECT_EQ(dm.cdsCNAEF.procura({"CNAEF_ID"}, {"4711302"}), -1);
    EXPECT_GE(dm.cdsCNAEF.procura({"CNAEF_ID"}, {"4711303"}), 0);
}

TEST(SharedDatasets, SummaryChangesReachTheDatabaseAtOnce)
{
    auto home = TempHome::seeded();
    ScriptedUi ui;
    TdmPrincipal dm(ui);
    dm.Inicia();
    // Each post, and the delete, is checked right away through a separate connection, so the
    // dataset writes through on each change instead of holding it back.
    dm.cdsMunic_Resumo.append();
    dm.cdsMunic_Resumo.setValor("MUNIC_CODIGO", "007");
    dm.cdsMunic_Resumo.setValor("ATIVOS", 12);
    dm.cdsMunic_Resumo.post();
    BancoDeTeste b(home.banco());
    EXPECT_EQ(b.valor("SELECT ATIVOS FROM MUNIC_RESUMO WHERE MUNIC_CODIGO = '007'").toInt(), 12);
    dm.cdsMunic_Resumo.edit();
    dm.cdsMunic_Resumo.setValor("ATIVOS", 13);
    dm.cdsMunic_Resumo.post();
    EXPECT_EQ(b.valor("SELECT ATIVOS FROM MUNIC_RESUMO WHERE MUNIC_CODIGO = '007'").toInt(), 13);
    dm.cdsMunic_Resumo.deleteRecord();
    EXPECT_EQ(b.conta("MUNIC_RESUMO"), 0);
}
