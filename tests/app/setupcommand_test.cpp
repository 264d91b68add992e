/*
 * Tests the setup subcommand and the path helpers for the home folder. Setup must create a home,
 * even with missing parent folders or an accented name. It lays out the database, the ini file and
 * the support files, and stores the database path relative to the home. It must refuse to replace
 * an existing database without --force, and on failure it must remove what it made. A moved home
 * must still find its database. ResolveBanco and ConfiguracaoDoBanco must map between settings and
 * full paths. A path outside Windows-1252 is refused before anything is created.
 */
#include "app/setupcommand.h"
#include "shell/diretorios.h"
#include "shell/inifile.h"
#include "support/banco.h"

#include "support/executaorbel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SetupCommand, LaysOutAHomeWithItsDatabaseAndRefusesToReplaceIt)
{
    QTemporaryDir dir;
    const QString home = dir.filePath("nova/pasta"); // may not exist yet
    SaidaOrbel r = ExecutaOrbel({"setup", "--home", home, "--base-year", "2021"});
    ASSERT_EQ(r.status, 0) << r.erros.toStdString();

    for (const char *p : {"ORBEL.ini", "bd/ORBEL.GDB", "bin/Msgs.dat", "bin/Item.bmp", "bin/ItemDisable.bmp",
                          "ORBEL.HLP", "Cartas.txt"})
        EXPECT_TRUE(QFile::exists(home + "/" + p)) << p;
    for (const char *p : {"temp", "Backup"})
        EXPECT_TRUE(QDir(home + "/" + p).exists()) << p;
    const QString banco = QDir(home).absoluteFilePath("bd/ORBEL.GDB");
    // relative: the folder can be moved or renamed
    EXPECT_EQ(LeIni(home + "/ORBEL.ini", "ORBEL", "Database"), QDir::toNativeSeparators("bd/ORBEL.GDB"));
    {
        BancoDeTeste b(banco);
        EXPECT_EQ(b.valor("SELECT VALOR FROM PARAMETROS WHERE CAMPO = 'ANOEXERCICIO'").toString(),
                  QString("2021"));
        EXPECT_EQ(b.conta("ERROS"), 18); // with the two codes of the start's upgrade: no restart asked
        // Return positions 018 to 028 inclusive make 11 fields, each of which must target DEC_DRO.
        EXPECT_EQ(b.conta("CAMPOS", "RETORNO BETWEEN '018' AND '028' AND TABELA_DESTINO = 'DEC_DRO'"), 11);
        // At least one municipality name longer than 30 characters must be stored in full.
        EXPECT_GT(b.conta("MUNICIPIOS", "CHAR_LENGTH(MUNIC_NOME) > 30"), 0);
        // trimmed() is needed because the system column is a fixed-width CHAR padded with spaces.
        EXPECT_EQ(b.valor("SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE").toString().trimmed(),
                  QString("WIN1252"));
        // This marker row must survive a refused setup and be gone after --force.
        b.executa("INSERT INTO PARAMETROS (CAMPO, VALOR) VALUES ('MARCA', 'x')");
    }

    // Without --force, the run fails and the error names the option.
    r = ExecutaOrbel({"setup", "--home", home});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.erros.contains("--force")) << r.erros.toStdString();
    EXPECT_EQ(BancoDeTeste(banco).conta("PARAMETROS", "CAMPO = 'MARCA'"), 1);

    r = ExecutaOrbel({"setup", "--home", home, "--force"});
    ASSERT_EQ(r.status, 0) << r.erros.toStdString();
    // --force rebuilt the database from scratch, so the marker is gone.
    EXPECT_EQ(BancoDeTeste(banco).conta("PARAMETROS", "CAMPO = 'MARCA'"), 0);
}

TEST(SetupCommand, AHomeWithAccentsWorksAndAFailedSetupTakesAwayWhatItMade)
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QString::fromUtf8("Área de Trabalho/casa ção"));
    SaidaOrbel r = ExecutaOrbel({"setup", "--home", home, "--base-year", "2023"});
    ASSERT_EQ(r.status, 0) << r.erros.toStdString();
    EXPECT_TRUE(QFile::exists(home + "/bd/ORBEL.GDB"));
    // a command that connects and captures there
    QTemporaryDir arquivos;
    ASSERT_TRUE(
        ExecutaGerador(arquivos.path(), {"--municipios", "2", "--contribuintes", "20", "--seed", "3"}));
    for (const char *zip : {"AT0024.zip", "RT0024.zip"}) {
        r = ExecutaOrbel({"--home", home, "capture", "--yes", arquivos.filePath(zip)});
        EXPECT_EQ(r.status, 0) << zip << ": " << r.erros.toStdString();
        // A capture in the new home must not ask for a restart, since setup already stored the
        // upgrade's codes.
        EXPECT_FALSE(r.erros.contains("Favor reiniciar")) << r.erros.toStdString();
    }
    EXPECT_GT(BancoDeTeste(QDir(home).absoluteFilePath("bd/ORBEL.GDB")).conta("DECLARACOES"), 0);

    // the database cannot be made (a folder stands in its place): nothing of this run stays
    const QString outra = dir.filePath(QString::fromUtf8("outra ç"));
    // A folder at the database's path makes creating the database fail.
    ASSERT_TRUE(QDir().mkpath(outra + "/bd/ORBEL.GDB"));
    r = ExecutaOrbel({"setup", "--home", outra, "--force"});
    EXPECT_EQ(r.status, 1);
    // Only the bd folder, which existed before the run, remains; temp, Backup and the other files
    // made by the run are removed.
    EXPECT_EQ(QDir(outra).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"bd"});
    EXPECT_FALSE(QFile::exists(outra + "/ORBEL.ini"));
}

TEST(SetupCommand, AMovedHomeKeepsItsDatabaseAndAPathOutsideWindows1252IsRefused)
{
    QTemporaryDir dir;
    ASSERT_EQ(ExecutaOrbel({"setup", "--home", dir.filePath("antes"), "--base-year", "2022"}).status, 0);
    ASSERT_TRUE(QDir().rename(dir.filePath("antes"), dir.filePath("depois")));
    // run from another folder: the relative setting is read against the home, not the current folder
    const SaidaOrbel r = ExecutaOrbel({"--home", dir.filePath("depois"), "parameters"});
    EXPECT_EQ(r.status, 0) << r.erros.toStdString();
    EXPECT_TRUE(r.saida.contains("Ano base : 2022"));

    // This sets the home used by ResolveBanco in this process; it is cleared at the end so later
    // tests do not inherit it.
    DefineDiretorioSistema(dir.filePath("depois"));
    const QString banco = dir.filePath("depois/bd/ORBEL.GDB");
    // Surrounding spaces are trimmed and the backslash setting resolves under the home: "
    // bd\ORBEL.GDB " becomes <home>/bd/ORBEL.GDB.
    EXPECT_EQ(ResolveBanco(" bd\\ORBEL.GDB "), banco);
    EXPECT_EQ(ResolveBanco(banco), banco);
    // A drive path and a server:path setting are returned as given.
    EXPECT_EQ(ResolveBanco("C:\\ORBEL\\bd\\ORBEL.GDB"), QString("C:\\ORBEL\\bd\\ORBEL.GDB"));
    EXPECT_EQ(ResolveBanco("servidor/3051:bd/ORBEL.GDB"), QString("servidor/3051:bd/ORBEL.GDB"));
    // A database inside the home is stored relative to it; one outside keeps its full path.
    EXPECT_EQ(ConfiguracaoDoBanco(banco, dir.filePath("depois")), QString("bd/ORBEL.GDB"));
    EXPECT_EQ(ConfiguracaoDoBanco("/outro/ORBEL.GDB", dir.filePath("depois")), QString("/outro/ORBEL.GDB"));
    DefineDiretorioSistema(QString());

    const QString japones = dir.filePath(QString::fromUtf8("casa 日本"));
    const SaidaOrbel recusado = ExecutaOrbel({"setup", "--home", japones});
    EXPECT_EQ(recusado.status, 1);
    EXPECT_TRUE(recusado.erros.contains("fora do Windows-1252")) << recusado.erros.toStdString();
    // The refusal happens before the home folder is created.
    EXPECT_FALSE(QFileInfo::exists(japones));
}
