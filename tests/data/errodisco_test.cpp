/*
 * Tests how disk errors are recognised, both from Firebird status vectors and from driver message
 * text, and how they travel through LancaErroFirebird and the TSPProgress runner. The first test
 * feeds tag/value status arrays and plain strings to EhErroDisco and checks the full-disk flag and
 * the file it reports. The second checks that LancaErroFirebird raises a disk failure as an
 * ErroDisco catchable as ErroGrave. It then checks that the runner shows an ordinary failure once,
 * but lets a disk error escape unshown, either thrown or kept in a DesfechoProgresso.
 */
#include "data/errodisco.h"
#include "shell/scriptedui.h"
#include "shell/tspprogress.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <ibase.h>

namespace
{
const char kEscrita[] = "write";
const char kArquivo[] = "/casa/bd/ORBEL.GDB";
auto texto(const char *s)
{
    // Status vectors carry string arguments as pointers cast to intptr_t, so the strings must
    // outlive the array; the namespace-level constants do.
    return reinterpret_cast<intptr_t>(s);
}
} // namespace

TEST(DiskErrors, EngineStatusAndDriverTextAreClassifiedInOnePlace)
{
    // what the engine says when a page cannot be written: the operation, the file, the system's error
    const intptr_t cheio[] = {isc_arg_gds,    isc_io_error,    isc_arg_string, texto(kEscrita),
                              isc_arg_string, texto(kArquivo), isc_arg_gds,    isc_io_write_err,
                              isc_arg_unix,   ENOSPC,          isc_arg_end};
    bool semEspaco = false;
    QString arquivo;
    // With ENOSPC as the system error the full-disk flag is set, and the file comes from the
    // second string argument.
    EXPECT_TRUE(EhErroDisco(cheio, &semEspaco, &arquivo));
    EXPECT_TRUE(semEspaco);
    EXPECT_EQ(arquivo, QString(kArquivo));
    const intptr_t negado[] = {isc_arg_gds,    isc_io_error,    isc_arg_string, texto(kEscrita),
                               isc_arg_string, texto(kArquivo), isc_arg_gds,    isc_io_write_err,
                               isc_arg_unix,   EACCES,          isc_arg_end};
    // A write refused with EACCES still counts as a disk error, but not as a full disk.
    EXPECT_TRUE(EhErroDisco(negado, &semEspaco));
    EXPECT_FALSE(semEspaco);
    const intptr_t chave[] = {isc_arg_gds, isc_unique_key_violation, isc_arg_end};
    // A key violation is no disk error; the out-parameters may be omitted.
    EXPECT_FALSE(EhErroDisco(chave));

    // From driver text, the "No space left on device" phrase marks a full disk even after another
    // line.
    EXPECT_TRUE(EhErroDisco(QString("Unable to execute query\nNo space left on device"), &semEspaco));
    EXPECT_TRUE(semEspaco);
    EXPECT_TRUE(EhErroDisco(QString("I/O error during \"read\" operation for file"), &semEspaco));
    EXPECT_FALSE(semEspaco);
    EXPECT_FALSE(EhErroDisco(QString("violation of PRIMARY or UNIQUE KEY constraint")));
}

TEST(DiskErrors, ADiskErrorIsGraveAndComesOutOfTheProgressRunnerUnshown)
{
    // This vector has no isc_io_write_err entry, and ENOSPC alone still makes it a full-disk
    // ErroDisco.
    const intptr_t cheio[] = {isc_arg_gds,     isc_io_error, isc_arg_string, texto(kEscrita), isc_arg_string,
                              texto(kArquivo), isc_arg_unix, ENOSPC,         isc_arg_end};
    try {
        LancaErroFirebird(cheio, "Gravando DECLARACOES");
        ADD_FAILURE();
    } catch (const ErroGrave &g) {
        const auto *e = dynamic_cast<const ErroDisco *>(&g);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->cheio());
        // The caller's context comes first, followed by CRLF and then the engine's text.
        EXPECT_TRUE(e->message().startsWith("Gravando DECLARACOES\r\n")) << e->message().toStdString();
        EXPECT_TRUE(e->message().contains("No space left on device")) << e->message().toStdString();
    }
    const intptr_t outro[] = {isc_arg_gds, isc_unique_key_violation, isc_arg_end};
    try {
        // ErroGrave is tried before OrbelError, so reaching the second handler shows a key
        // violation is raised as a plain error.
        LancaErroFirebird(outro);
        ADD_FAILURE();
    } catch (const ErroGrave &) {
        ADD_FAILURE() << "a key violation is no disk error";
    } catch (const OrbelError &) {
    }

    // the runner shows an ordinary failure and returns; a disk error leaves it as it was raised,
    // after the display closed, with nothing shown; the outcome carries either out
    ScriptedUi ui;
    TSPProgress p(ui);
    p.setMaxCount(10);
    p.OnExecute = [](TSPProgress &) { throw OrbelError("comum"); };
    // An ordinary failure makes Execute return false after showing one message.
    EXPECT_FALSE(p.Execute());
    ASSERT_EQ(ui.mensagens().size(), 1);
    p.OnExecute = [](TSPProgress &r) {
        r.Increment(1);
        throw ErroDisco("No space left on device", true, "/x/ORBEL.GDB");
    };
    // The disk error leaves Execute as thrown, and the message count stays at the earlier one.
    EXPECT_THROW(p.Execute(), ErroDisco);
    EXPECT_EQ(ui.mensagens().size(), 1);
    // Executa catches the failure into the outcome instead of throwing, and relanca raises it
    // again later.
    const DesfechoProgresso d = p.Executa();
    EXPECT_EQ(d.estado, DesfechoProgresso::Falhou);
    EXPECT_THROW(d.relanca(), ErroDisco);
    p.OnExecute = [](TSPProgress &) {};
    EXPECT_TRUE(p.Executa().concluido());
    EXPECT_EQ(ui.mensagens().size(), 1);
}
