#include "shell/textodomotor.h"
#include "support/temphome.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(EngineTexts, TheClerkReadsOurSentenceAndSupportFindsTheOriginalInTheLog)
{
    auto home = TempHome::seeded();
    const QString motor =
        "Erro ao executar \"INSERT\".\r\nUnable to execute query\r\nCannot transliterate character "
        "between character sets\r\nDynamic SQL Error";
    const QString claro = TextoDoMotor::paraOUsuario(motor);
    EXPECT_TRUE(claro.startsWith("Erro ao executar \"INSERT\".\r\nO texto tem caracteres"))
        << claro.toStdString();
    EXPECT_FALSE(claro.contains("transliterate"));
    EXPECT_EQ(claro.count("\r\n"), 1) << "one sentence for the engine's lines";
    QFile log(home.arquivo("LogORBEL.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Cannot transliterate character between character sets"));

    // our sentence ahead of the engine's text on the same line is kept
    EXPECT_EQ(
        TextoDoMotor::paraOUsuario(
            "Erro ao gravar o arquivo de log /x/LogORBEL.txt: No space left on device"),
        QString("Erro ao gravar o arquivo de log /x/LogORBEL.txt.\nNão há espaço livre no disco. Libere "
                "espaço no disco e tente de novo."));
    // the system's "not found" of a report file is not blamed on the database
    EXPECT_FALSE(TextoDoMotor::paraOUsuario("Não foi possível gravar /x/a.pdf: No such file or directory")
                     .contains("banco de dados não"));
    // an unknown engine text gets the general sentence; a Portuguese one is left alone, also with a path
    // holding an English word
    EXPECT_TRUE(TextoDoMotor::paraOUsuario("Erro.\nSomething odd happened with the thing")
                    .endsWith("gravado em LogORBEL.txt para o suporte."));
    const QString nosso =
        "Não foi possível abrir /srv/database/open file.gdb.\r\nConfira o caminho de the_data.fdb.";
    EXPECT_EQ(TextoDoMotor::paraOUsuario(nosso), nosso);
    const QString nome = "O contribuinte THE BEST OF PLUG IN USE LTDA não consta na tabela de ativos.";
    EXPECT_EQ(TextoDoMotor::paraOUsuario(nome), nome);

    for (const char *texto :
         {"conversion error from string \"abc\"", "I/O error during \"write\" operation",
          "Input/output error", "Database already opened with engine instance",
          "gbak: Press return to reopen that file, or type a new name followed by return"}) {
        const QString frase = TextoDoMotor::explica(texto);
        EXPECT_FALSE(frase.isEmpty()) << texto;
        EXPECT_FALSE(TextoDoMotor::ehTextoDoMotor(frase)) << frase.toStdString();
    }
}
