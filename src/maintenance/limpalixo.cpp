/*
 * Uses Firebird's gbak to rebuild the database file. It makes a backup into a scratch file beside
 * the database, restores that into a second new file, checks each step and then swaps the result
 * into the live file's place. ExecutaFerramenta runs one tool while polling for stop requests and
 * window events, and confere turns its ResultadoFerramenta into an OrbelError. ciclo chains the
 * two runs. LimpaLixo resolves the paths, removes leftovers, disconnects the data module around
 * the cycle and reconnects it whatever the outcome.
 */
#include "maintenance/limpalixo.h"

#include "data/tdmprincipal.h"
#include "maintenance/arquivobanco.h"
#include "shell/diretorios.h"
#include "shell/inifile.h"
#include "shell/orbelerror.h"
#include "shell/plataforma.h"
#include "shell/trocaarquivo.h"
#include "shell/userinterface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

QString LocalizaFerramenta(const QString &nome)
{
    // Searched in this order: the system folder, then the executable's folder, each only when it
    // holds an executable file, and finally the PATH. The first hit wins.
    const QStringList aoLado = {DiretorioSistema() + nome,
                                QCoreApplication::applicationDirPath() + u'/' + nome};
    for (const QString &c : aoLado) {
        const QFileInfo fi(c);
        if (fi.isFile() && fi.isExecutable())
            return fi.absoluteFilePath();
    }
    return QStandardPaths::findExecutable(nome);
}

QStringList ArgumentosBackupGbak(const QString &usuario, const QString &senha, const QString &banco,
                                 const QString &temporario)
{
    // In backup mode gbak takes the source database first and the target backup file last; the
    // restore below takes them the other way round.
    return {QStringLiteral("-b"),
            QStringLiteral("-t"),
            QStringLiteral("-l"),
            QStringLiteral("-user"),
            usuario,
            QStringLiteral("-password"),
            senha,
            banco,
            temporario};
}

QStringList ArgumentosRestauraGbak(const QString &usuario, const QString &senha, const QString &temporario,
                                   const QString &banco)
{
    // -c alone: the new file never exists yet, so nothing is ever replaced by gbak itself
    return {QStringLiteral("-c"),
            QStringLiteral("-user"),
            usuario,
            QStringLiteral("-password"),
            senha,
            temporario,
            banco};
}

ResultadoFerramenta ExecutaFerramenta(const QString &programa, const QStringList &argumentos,
                                      UserInterface *ui)
{
    ResultadoFerramenta r;
    QProcess p;
    p.setProgram(programa);
    p.setArguments(argumentos);
    // The tool runs in the system folder with its two streams merged, so saida holds errors and
    // output interleaved as they were written.
    p.setWorkingDirectory(DiretorioSistema());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QIODevice::ReadWrite);
    // -1 waits with no time limit. When the program cannot start, iniciou stays false and saida
    // carries Qt's reason.
    if (!p.waitForStarted(-1)) {
        r.saida = p.errorString();
        return r;
    }
    r.iniciou = true;
    p.closeWriteChannel(); // gbak must never sit waiting for an answer
    // Polls in 100 ms steps instead of one blocking wait, so output is drained, window events run
    // and a stop request is noticed while gbak works.
    while (p.state() != QProcess::NotRunning) {
        // interrompido makes the stop act only once: terminate, up to 3 seconds of grace, then
        // kill. Later turns of the loop only wait for the exit.
        if (Plataforma::ParadaPedida() && !r.interrompido) {
            r.interrompido = true;
            p.terminate();
            if (!p.waitForFinished(3000))
                p.kill();
        }
        p.waitForFinished(100);
        r.saida += QString::fromLocal8Bit(p.readAll());
        if (ui)
            ui->processaEventos();
    }
    // Collects whatever arrived between the last poll and the exit.
    r.saida += QString::fromLocal8Bit(p.readAll());
    r.terminouNormalmente = p.exitStatus() == QProcess::NormalExit;
    // A crash or kill gives -1, so a zero here always comes from a normal exit with status 0.
    r.codigoSaida = r.terminouNormalmente ? p.exitCode() : -1;
    return r;
}

void ConfereParada(const QString &operacao)
{
    if (Plataforma::ParadaPedida())
        throw OrbelError(operacao +
                         QStringLiteral(" foi interrompida a pedido (Ctrl+C ou sinal de término). Os "
                                        "arquivos temporários foram removidos e o banco de dados "
                                        "não foi alterado."));
}

namespace
{

// The last lines gbak wrote: its own words on why it stopped.
QString finalDaSaida(const QString &saida)
{
    QStringList linhas = saida.split(u'\n', Qt::SkipEmptyParts);
    for (QString &l : linhas)
        l = l.trimmed();
    linhas.removeAll(QString());
    if (linhas.size() > 6)
        linhas = linhas.mid(linhas.size() - 6);
    return linhas.join(QStringLiteral("\r\n"));
}

void confere(const ResultadoFerramenta &r, const QString &arquivo, const QString &etapa)
{
    // The stop check comes first, so a run ended on request reports the stop rather than the
    // tool's failure.
    ConfereParada(QStringLiteral("A cópia de segurança"));
    QString motivo;
    // The first matching reason wins: a normal exit with code 1 gives "o gbak terminou com o
    // código de erro 1" even when a file was written. An output file that is missing or zero bytes
    // long fails even after code 0.
    if (!r.iniciou)
        motivo = QStringLiteral("não foi possível executar o gbak");
    else if (!r.terminouNormalmente)
        motivo = QStringLiteral("o gbak foi interrompido antes de terminar");
    else if (r.codigoSaida != 0)
        motivo = QStringLiteral("o gbak terminou com o código de erro %1").arg(r.codigoSaida);
    else if (!QFileInfo::exists(arquivo))
        motivo = QStringLiteral("o gbak não gravou o arquivo %1").arg(QDir::toNativeSeparators(arquivo));
    else if (QFileInfo(arquivo).size() == 0)
        motivo = QStringLiteral("o gbak gravou o arquivo %1 vazio").arg(QDir::toNativeSeparators(arquivo));
    if (motivo.isEmpty())
        return;
    QString texto =
        etapa + QStringLiteral(": ") + motivo +
        QStringLiteral(".\r\nO banco de dados não foi alterado. Verifique se há espaço em disco e "
                       "se o banco não está aberto em outro programa, e tente novamente.");
    const QString detalhe = finalDaSaida(r.saida);
    if (!detalhe.isEmpty())
        texto += QStringLiteral("\r\n\r\n") + detalhe;
    throw OrbelError(texto);
}

void ciclo(const ArquivoBanco &banco, const QString &gbak, const QString &temporario, const QString &novo,
           const QString &usuario, const QString &senha, UserInterface &ui)
{
    try {
        // Busy-database refusals get the reassurance appended, since nothing has run yet.
        ConfirmaBancoLivre(banco, QStringLiteral("A cópia de segurança"));
    } catch (const OrbelError &e) {
        throw OrbelError(e.message() + QStringLiteral(" O banco de dados não foi alterado."));
    }
    const ResultadoFerramenta copia =
        ExecutaFerramenta(gbak, ArgumentosBackupGbak(usuario, senha, banco.configuracao, temporario), &ui);
    confere(copia, temporario, QStringLiteral("A cópia do banco de dados pelo gbak falhou"));

    const ResultadoFerramenta refeito = ExecutaFerramenta(
        gbak, ArgumentosRestauraGbak(usuario, senha, temporario, banco.conexaoPara(novo)), &ui);
    confere(refeito, novo, QStringLiteral("A reconstrução do banco de dados pelo gbak falhou"));
    try {
        // The rebuilt file must open before it may replace anything; the opening error is kept
        // inside the wrapped message.
        VerificaBanco(banco.conexaoPara(novo), usuario, senha);
    } catch (const std::exception &e) {
        throw OrbelError::wrap(QStringLiteral("O banco de dados reconstruído pelo gbak não pôde ser aberto; "
                                              "o banco de dados atual foi mantido."),
                               e);
    }
    ConfereParada(QStringLiteral("A cópia de segurança")); // never a stop inside the swap
    PontoDeMorte("backup-refeito");
    // TrocaArquivo receives the rebuilt file, the live path and a check that opens the database
    // through its usual setting.
    TrocaArquivo(novo, banco.arquivo, [&] { VerificaBanco(banco.configuracao, usuario, senha); });
}

} // namespace

void LimpaLixo(TdmPrincipal &dm, const QString &usuario, const QString &senha)
{
    const ArquivoBanco banco =
        ArquivoBanco::de(LeIni(ArquivoIni(), QStringLiteral("ORBEL"), QStringLiteral("Database")));
    if (banco.configuracao.isEmpty())
        throw OrbelError(QStringLiteral("Não foi possível recuperar o caminho da base de dados"));
    // For a database not on this machine the busy check also runs here, before the wait notice and
    // the disconnect; ciclo runs it again in every case.
    if (!banco.nestaMaquina())
        ConfirmaBancoLivre(banco, QStringLiteral("A cópia de segurança"));
    const QString gbak = LocalizaFerramenta(QStringLiteral("gbak"));
    if (gbak.isEmpty())
        throw OrbelError(
            QStringLiteral("O programa gbak do Firebird não foi encontrado na pasta do programa nem "
                           "no PATH.\r\nInstale as ferramentas do Firebird (pacote "
                           "firebird3.0-utils) e tente novamente."));
    // Both scratch files live in the database's own folder.
    const QString temporario = banco.pasta() + kCopiaGbak;
    const QString novo = banco.pasta() + kBancoRefeito;
    auto limpa = [&] {
        QFile::remove(temporario);
        QFile::remove(novo);
    };
    // Removed before the run as well, so a leftover from an earlier killed run can never pass
    // confere's existence and size checks as this run's output.
    limpa();
    dm.MostraAguarde(QStringLiteral("Reorganizando o banco de dados... aguarde."));
    try {
        // The disconnect sits inside the try, so even its failure reaches the catch and a
        // Conectar.
        dm.Desconectar();
        ciclo(banco, gbak, temporario, novo, usuario, senha, dm.ui());
    } catch (...) {
        limpa();
        dm.MostraAguarde(QString());
        dm.Conectar(); // the program goes on with the database as it was
        throw;
    }
    // Success takes the same clean-up, notice removal and reconnect as failure, without the
    // rethrow.
    limpa();
    dm.MostraAguarde(QString());
    dm.Conectar();
}
