/*
 * Does the work of the backup and restore progress window. executa picks compacta or restaura and
 * turns any exception into m_erro. The zip engine's events, hooked up by liga, update the Tela
 * state, which aoMudar receives after each change. Backup compresses the database file into the
 * archive. Restore extracts the archive into a private temporary folder, moves the ORBEL.gdb found
 * there beside the live database, validates it and hands it to TrocaArquivo. A restore failure is
 * shown here and keeps the window open, while a backup failure is only recorded for the caller.
 */
#include "maintenance/processabackup.h"

#include "data/tdmprincipal.h"
#include "maintenance/arquivobanco.h"
#include "maintenance/limpalixo.h"
#include "shell/diretorios.h"
#include "shell/orbelerror.h"
#include "shell/plataforma.h"
#include "shell/trocaarquivo.h"
#include "shell/userinterface.h"
#include "shell/zipengine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

QString ArquivoACompactar(const QString &configuracaoBanco)
{
    return ArquivoBanco::de(configuracaoBanco).arquivo;
}

ProcessaBackup::ProcessaBackup(UserInterface &ui, Modo modo, QString arquivoZip, QString configuracaoBanco)
    : m_ui(ui), m_modo(modo), m_zip(std::move(arquivoZip)), m_banco(std::move(configuracaoBanco))
{
    // From the start only the archive path is shown, in the platform's native separators.
    m_tela.destino = QDir::toNativeSeparators(m_zip);
}

void ProcessaBackup::muda()
{
    // With no listener attached, changes are only kept in m_tela.
    if (aoMudar)
        aoMudar(m_tela);
}

void ProcessaBackup::etapa(const QString &texto)
{
    m_tela.etapa = texto;
    muda();
}

void ProcessaBackup::novoArquivo(const QString &nome, qint64 tamanho)
{
    m_tela.arquivoAtual = QFileInfo(nome).fileName();
    // Each file starts its bar at 1, the bottom of the 1 to 10001 range, and restarts its byte
    // count.
    m_tela.barraArquivo = 1;
    m_tamanhoArquivo = tamanho;
    m_progressoArquivo = 0;
    muda();
}

void ProcessaBackup::progresso(qint64 mais)
{
    m_progressoArquivo += mais;
    m_progressoTotal += mais;
    // Bytes map onto 1..10001: 500 bytes of a 2000-byte file give qRound(500*10000/2000)+1 = 2501.
    // A zero-length file shows as full at once, which avoids a division by zero. The total bar
    // moves only after totalBytes has supplied a non-zero size.
    m_tela.barraArquivo = m_tamanhoArquivo == 0
                              ? 10001
                              : qRound(double(m_progressoArquivo) * 10000.0 / double(m_tamanhoArquivo)) + 1;
    if (m_tamanhoTotal != 0)
        m_tela.barraTotal = qRound(double(m_progressoTotal) * 10000.0 / double(m_tamanhoTotal)) + 1;
    muda();
}

void ProcessaBackup::fimLote()
{
    m_tela.arquivoAtual.clear();
    m_tela.barraArquivo = 1;
    m_tela.barraTotal = 1;
    m_tela.status1.clear();
    m_tela.status2.clear();
    muda();
}

void ProcessaBackup::totalArquivos(int n)
{
    m_tela.status2 = QString::number(n) + QStringLiteral(" arquivos");
    muda();
}

void ProcessaBackup::totalBytes(qint64 n)
{
    // Kb comes from integer division, so 5000 bytes show as 4 Kb. The counters start over here, so
    // this event must come before the progress it measures.
    m_tela.status1 = QStringLiteral("Tamanho total: ") + QString::number(n / 1024) + QStringLiteral(" Kb");
    m_tela.barraTotal = 1;
    m_tela.maximoArquivo = 10001;
    m_tamanhoTotal = n;
    m_progressoTotal = 0;
    muda();
}

void ProcessaBackup::falha(const QString &texto, bool ficaAberta)
{
    // Only records the failure; the stage line and the error message come from executa.
    m_erro = texto;
    m_ficaAberta = ficaAberta;
}

bool ProcessaBackup::executa()
{
    // Reset so that each run reports only its own outcome.
    m_erro.clear();
    m_ficaAberta = false;
    m_extraidos = 0;
    try {
        if (m_modo == Modo::Backup)
            compacta();
        else
            restaura();
    } catch (const std::exception &e) {
        // Only a restore keeps its window open after an exception. restaura's empty-archive case
        // calls falha itself without throwing and is reported below through m_erro in the same
        // way.
        falha(mensagemDe(e), m_modo == Modo::Restauracao);
    }
    if (!m_erro.isEmpty())
        etapa(m_modo == Modo::Restauracao
                  ? QStringLiteral("Restauração não concluída: o banco de dados atual foi mantido.")
                  : QStringLiteral("Cópia de segurança não concluída."));
    if (!m_erro.isEmpty() && m_modo == Modo::Restauracao)
        m_ui.mostraErro(m_erro); // a backup's caller reports its own failure
    return m_erro.isEmpty();
}

namespace
{
// Hooks the engine's events to the display; the engine reports bytes done so far in each file.
void liga(ZipEngine &zip, ProcessaBackup &p, UserInterface &ui, qint64 &feitos)
{
    // The lambdas hold references to p, ui and feitos, which compacta and restaura keep alive for
    // every engine call they make.
    zip.aoNovoArquivo = [&](const QString &nome, qint64 tamanho) {
        ui.processaEventos();
        feitos = 0;
        p.novoArquivo(nome, tamanho);
    };
    zip.aoProgresso = [&](qint64 bytes) {
        ui.processaEventos();
        // The engine reports cumulative bytes for the current file, and the difference turns that
        // into an increment: reports of 300 then 800 add 300 and 500. feitos returns to 0 on each
        // new file.
        const qint64 mais = bytes - feitos;
        feitos = bytes;
        p.progresso(mais);
    };
    zip.aoFimLote = [&] { p.fimLote(); };
    // The engine polls this, so a stop request interrupts compression or extraction.
    zip.cancelado = [] { return Plataforma::ParadaPedida(); };
    zip.aoTotalArquivos = [&](int n) { p.totalArquivos(n); };
    zip.aoTotalBytes = [&](qint64 n) { p.totalBytes(n); };
    zip.aoMensagem = [&](int codigo, const QString &texto) {
        // Only positive codes are shown to the clerk as an error box; other messages are dropped.
        if (codigo > 0)
            ui.mensagem(QStringLiteral("ERRO"), QStringLiteral("Mensagem de erro: ") + texto,
                        UserInterface::Icone::Erro, UserInterface::Ok);
    };
}
} // namespace

void ProcessaBackup::compacta()
{
    m_tela.caption = QStringLiteral("Efetuando backup...");
    const QString arquivo = ArquivoACompactar(m_banco);
    m_tela.arquivoAtual = QDir::toNativeSeparators(arquivo);
    etapa(QStringLiteral("Compactando a base de dados…"));
    // Checked before the engine starts, so a path not on this computer gets a clear message
    // instead of a zip error.
    if (!QFileInfo(arquivo).isFile())
        throw OrbelError(QStringLiteral("O arquivo do banco de dados %1 não foi encontrado neste computador.")
                             .arg(QDir::toNativeSeparators(arquivo)));
    ZipEngine zip;
    qint64 feitos = 0;
    liga(zip, *this, m_ui, feitos);
    try {
        zip.adiciona(m_zip, arquivo);
    } catch (const std::exception &e) {
        // A stop request turns the failure into the stop message; otherwise the engine's error is
        // wrapped with the disk-space advice.
        ConfereParada(QStringLiteral("A cópia de segurança"));
        throw OrbelError::wrap(
            QStringLiteral("Não foi possível gravar o arquivo de backup %1.\r\nVerifique se "
                           "há espaço em disco e permissão de gravação na pasta destino.")
                .arg(QDir::toNativeSeparators(m_zip)),
            e);
    }
    etapa(QStringLiteral("Cópia de segurança concluída."));
}

void ProcessaBackup::restaura()
{
    const ArquivoBanco banco = ArquivoBanco::de(m_banco);
    // The scratch folder is created first, because the QTemporaryDir below is made inside it.
    QDir().mkpath(DiretorioTemp());
    if (banco.configuracao.isEmpty())
        throw OrbelError(QStringLiteral("Não foi possível recuperar o caminho da base de dados"));
    m_tela.caption = QStringLiteral("Efetuando restauração...");
    muda();

    ZipEngine zip;
    qint64 feitos = 0;
    liga(zip, *this, m_ui, feitos);
    // An archive with no entries fails through falha without an exception, so executa still shows
    // the error and returns false.
    if (zip.conta(m_zip) == 0) {
        // the window closes as after a run; nothing was touched
        falha(QStringLiteral("Erro - nenhum arquivo do tipo Compactado(.ZIP) encontrado!"), false);
        return;
    }
    const QString erroRestauracao = QStringLiteral("Erro ao executar a restauração do arquivo");
    try {
        ConfirmaBancoLivre(banco, QStringLiteral("A restauração"));
        etapa(QStringLiteral("Extraindo o arquivo compactado…"));
        // a folder of its own inside temp/: no file left by an earlier run can pass for this archive's
        QTemporaryDir pasta(DiretorioTemp() + kPastaRestauracao + QStringLiteral("XXXXXX"));
        if (!pasta.isValid())
            throw OrbelError(QStringLiteral("Não foi possível criar uma pasta em ") +
                             QDir::toNativeSeparators(DiretorioTemp()));
        // QTemporaryDir deletes the folder and anything left in it when pasta leaves this try
        // block, whether on success or failure.
        m_extraidos = zip.extrai(m_zip, pasta.path());

        // the backup stores the file under its own name (ORBEL.GDB); any case will do
        QString extraido;
        const QStringList nomes = QDir(pasta.path()).entryList(QDir::Files);
        // On a case-sensitive file system several spellings can coexist; the last one listed wins.
        for (const QString &n : nomes)
            if (n.compare(QLatin1String("ORBEL.gdb"), Qt::CaseInsensitive) == 0)
                extraido = QDir(pasta.path()).filePath(n);
        if (extraido.isEmpty())
            throw OrbelError(QStringLiteral("O arquivo compactado não contém o banco de dados ORBEL.gdb."));

        // brought beside the live file first, so the final step is a rename on one disk
        const QString candidato = banco.pasta() + kBancoRestaurado;
        // QFile::rename does not overwrite an existing file, so a candidate left by an earlier run
        // is removed first.
        QFile::remove(candidato);
        if (!QFile::rename(extraido, candidato))
            throw OrbelError(
                QStringLiteral("Não foi possível copiar o banco de dados extraído para %1. Verifique "
                               "se há espaço em disco.")
                    .arg(QDir::toNativeSeparators(banco.pasta())));
        if (QFileInfo::exists(banco.arquivo))
            QFile::setPermissions(candidato, QFile::permissions(banco.arquivo));
        PontoDeMorte("restauracao-candidato");
        const QString usuario = QString::fromLatin1(TdmPrincipal::Usuario);
        const QString senha = QString::fromLatin1(TdmPrincipal::Senha);
        try {
            try {
                // every page, then what the program needs: a damaged or foreign file never replaces
                // the database
                etapa(QStringLiteral("Conferindo o banco de dados extraído…"));
                // Every page is validated before the second check, so a damaged file is rejected
                // before the program-level check runs.
                ValidaPaginas(banco.conexaoPara(candidato), usuario, senha);
                VerificaBanco(banco.conexaoPara(candidato), usuario, senha);
            } catch (const std::exception &e) {
                // A stop that made a check fail is reported as the stop, not as an unusable file.
                ConfereParada(QStringLiteral("A restauração"));
                throw OrbelError::wrap(
                    QStringLiteral("O arquivo ORBEL.gdb do arquivo compactado não serve como "
                                   "banco de dados do ORBEL."),
                    e);
            }
            ConfereParada(QStringLiteral("A restauração")); // never a stop inside the swap
            etapa(QStringLiteral("Substituindo o banco de dados…"));
            TrocaArquivo(candidato, banco.arquivo,
                         [&] { VerificaBanco(banco.configuracao, usuario, senha); });
        } catch (...) {
            // Any failure from validation through the swap deletes the candidate. The rethrow then
            // reaches the outer catch, which adds the restore heading.
            QFile::remove(candidato);
            throw;
        }
    } catch (const std::exception &e) {
        // Every restore error reads as the heading, then the cause, then the note that the
        // database was kept, unless a stop was requested.
        ConfereParada(QStringLiteral("A restauração"));
        throw OrbelError(erroRestauracao + QStringLiteral("\r\n") + mensagemDe(e) +
                         QStringLiteral("\r\nO banco de dados atual foi mantido."));
    }
    etapa(QStringLiteral("Restauração concluída."));
    // m_extraidos is the count extraction returned for the whole archive, not only ORBEL.gdb.
    m_ui.informa(QString(), QStringLiteral("Backup restaurado com sucesso. Arquivos extraidos = ") +
                                QString::number(m_extraidos));
}
