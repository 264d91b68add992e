/*
 * Helpers shared by the capture flow and the imports: the path of the unpacked text file, the
 * checks on a context's stop flag and transaction, and the wording of the messages for a capture
 * that did not complete.
 */
#include "capture/contextocaptura.h"

#include "shell/diretorios.h"
#include "shell/orbelerror.h"
#include "shell/plataforma.h"

#include <QFileInfo>

QString ArquivoTextoCaptura(const QString &arquivoZip)
{
    const QFileInfo fi(arquivoZip);
    QString nome = fi.fileName();
    const int ponto = nome.lastIndexOf(u'.');
    if (ponto >= 0)
        nome.truncate(ponto);
    // For example, "RT0019924.zip" loses its extension to become "RT0019924", mid(1) gives
    // "T0019924", and the result is the scratch folder plus "PT0019924.txt". A name without a dot
    // is used whole.
    return DiretorioTemp() + QStringLiteral("P") + nome.mid(1) + QStringLiteral(".txt");
}

bool ContextoCaptura::paradaPedida() const
{
    // Either the context's own flag or a stop requested at platform level is enough.
    return pedidoParada || Plataforma::ParadaPedida();
}

TransacaoEmLote &ContextoCaptura::tx() const
{
    if (!transacao)
        throw OrbelError(QStringLiteral("A captura não abriu sua transação."));
    return *transacao;
}

QString BancoNaoAlterado()
{
    return QStringLiteral("A captura foi desfeita: o banco de dados não foi alterado.");
}

QString DescreveLinha(qint64 linha, const QString &registro, const QString &ie)
{
    QStringList partes;
    if (!registro.isEmpty())
        partes << QStringLiteral("registro ") + registro;
    if (!ie.isEmpty())
        partes << QStringLiteral("IE ") + ie;
    // For example, DescreveLinha(12, "07", "") gives "Linha 12 do arquivo (registro 07)."
    QString texto = QStringLiteral("Linha %1 do arquivo").arg(linha);
    if (!partes.isEmpty())
        texto += QStringLiteral(" (") + partes.join(QStringLiteral(", ")) + u')';
    return texto + u'.';
}
