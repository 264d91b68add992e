/*
 * Checks, before a capture deletes anything, that the unpacked text file holds records of the
 * chosen kind. ConfereTipoArquivo loads the registered municipality codes once, reads up to five
 * non-empty trimmed lines through ProximaLinhaCaptura, and tests each one with PareceLinhaRetorno
 * or PareceLinhaAtivo. The first line that fails raises OrbelError saying what the line looks like
 * instead. A file with no non-empty line is refused as well. ProximaLinhaCaptura turns a line
 * longer than kMaiorLinhaLida into a refusal worded by RecusaNaLinha.
 */
#include "capture/conferetipoarquivo.h"

#include "capture/camposfixos.h"
#include "capture/contextocaptura.h"
#include "capture/linhaativo.h"
#include "data/executasql.h"
#include "data/tdmprincipal.h"
#include "shell/formatacao.h"
#include "shell/leitorlinhas.h"
#include "shell/orbelerror.h"

#include <QSet>

namespace
{

// Enough lines to tell the kinds apart without reading a state's file twice.
constexpr int kLinhasConferidas = 5;

// Accepts "0A", "0B" and two-character numbers from 1 to 25, or 35, 40 or 99; for example "07"
// gives n = 7 and passes, while "26" fails.
bool tipoRetornoExiste(QStringView tipo)
{
    if (tipo == u"0A" || tipo == u"0B")
        return true;
    bool ok = false;
    const int n = tipo.toInt(&ok);
    // The size test rejects a field of any other length, even when it parses to a number in the
    // accepted set.
    return ok && tipo.size() == 2 && ((n >= 1 && n <= 25) || n == 35 || n == 40 || n == 99);
}

} // namespace

// The reason is passed through Formatacao::semControles before it goes into the text, and the
// message always ends with BancoNaoAlterado on a new line.
QString RecusaNaLinha(bool retorno, qint64 linha, const QString &motivo)
{
    return QStringLiteral("O arquivo %1 foi recusado na linha %2: %3.\r\n")
               .arg(retorno ? QStringLiteral("de retorno") : QStringLiteral("de contribuintes ativos"))
               .arg(linha)
               .arg(Formatacao::semControles(motivo, true)) +
           BancoNaoAlterado();
}

// Only LinhaLongaDemais is turned into a refusal here. Any other exception from the reader passes
// through unchanged, and the reader's false at the end of the file is returned as it is.
bool ProximaLinhaCaptura(LeitorLinhas &leitor, QString &linha, bool retorno)
{
    try {
        return leitor.proxima(linha);
    } catch (const LinhaLongaDemais &e) {
        throw OrbelError(
            RecusaNaLinha(retorno, e.linha(),
                          QStringLiteral("ela tem mais de %1 caracteres, e %2 tem %3")
                              .arg(kMaiorLinhaLida)
                              .arg(retorno ? QStringLiteral("o registro mais longo de um arquivo "
                                                            "de retorno")
                                           : QStringLiteral("a de um contribuinte ativo"))
                              .arg(retorno ? kMaiorRegistroRetorno : kMaiorRegistroAtivo)));
    }
}

// Runs a new query on each call. The codes are trimmed so they can be compared with the
// municipality fields cut from the lines, and a repeated code is stored once.
QSet<QString> MunicipiosCadastrados(TdmPrincipal &dm)
{
    QSet<QString> m;
    QSqlQuery q = ExecutaSql(dm.MainConnection(), QStringLiteral("SELECT MUNIC_CODIGO FROM MUNICIPIOS"));
    while (q.next())
        m.insert(q.value(0).toString().trimmed());
    return m;
}

bool PareceLinhaAtivo(QStringView l, const QSet<QString> &municipios)
{
    // The length is tested first, so LinhaAtivo::municipio is only reached for a line that gets as
    // far as the municipality code.
    return l.size() >= kMinimoLinhaAtivo && municipios.contains(LinhaAtivo::municipio(l));
}

bool PareceLinhaRetorno(QStringView l, const QSet<QString> &municipios)
{
    // A return record needs both a known record type and a registered municipality; either one
    // alone does not pass.
    return tipoRetornoExiste(CamposFixos::campo(l, 1, 2)) && municipios.contains(CamposFixos::texto(l, 3, 5));
}

void ConfereTipoArquivo(TdmPrincipal &dm, const QString &arquivoTexto, const QString &nomeArquivo,
                        bool retorno)
{
    const QSet<QString> cadastrados = MunicipiosCadastrados(dm);
    const QString tipo =
        retorno ? QStringLiteral("de retorno de declarações") : QStringLiteral("de contribuintes ativos");
    const QString inicio = QStringLiteral("O arquivo %1 não parece ser %2: ").arg(nomeArquivo, tipo);
    LeitorLinhas leitor(arquivoTexto, kMaiorLinhaLida);
    QString bruta;
    int conferidas = 0;
    // Stops after five counted lines or at the end of the file. Lines that are empty after
    // aparaLinha are skipped without counting, so leading blank lines do not shorten the check.
    while (conferidas < kLinhasConferidas && ProximaLinhaCaptura(leitor, bruta, retorno)) {
        const QStringView l = CamposFixos::aparaLinha(bruta);
        if (l.isEmpty())
            continue;
        ++conferidas;
        const qint64 n = leitor.numeroLinha();
        if (retorno ? PareceLinhaRetorno(l, cadastrados) : PareceLinhaAtivo(l, cadastrados))
            continue;
        // Causes are tried in order: a line that looks like the other kind, then, for returns, an
        // unknown record type before an unregistered municipality, and for actives, a short line
        // before an unregistered municipality.
        QString como;
        if (retorno && PareceLinhaAtivo(l, cadastrados))
            como =
                QStringLiteral("a linha %1 tem %2 caracteres, como as de um arquivo de contribuintes ativos")
                    .arg(n)
                    .arg(l.size());
        else if (!retorno && PareceLinhaRetorno(l, cadastrados))
            como = QStringLiteral("a linha %1 tem %2 caracteres e começa como um registro %3 de um "
                                  "arquivo de retorno de declarações")
                       .arg(n)
                       .arg(l.size())
                       .arg(CamposFixos::campo(l, 1, 2).toString());
        else if (retorno && !tipoRetornoExiste(CamposFixos::campo(l, 1, 2)))
            como = QStringLiteral("a linha %1 começa com \"%2\", que não é um tipo de registro de retorno")
                       .arg(n)
                       .arg(CamposFixos::campo(l, 1, 2).toString());
        else if (retorno)
            como = QStringLiteral("o município \"%2\" da linha %1 não está cadastrado")
                       .arg(n)
                       .arg(CamposFixos::texto(l, 3, 5));
        else if (l.size() < kMinimoLinhaAtivo)
            como = QStringLiteral("a linha %1 tem %2 caracteres, e a de um contribuinte ativo tem 716")
                       .arg(n)
                       .arg(l.size());
        else
            como = QStringLiteral("o município \"%2\" da linha %1 (posições 517 a 519) não está cadastrado")
                       .arg(n)
                       .arg(LinhaAtivo::municipio(l));
        throw OrbelError(inicio + como +
                         QStringLiteral(".\r\nConfira o arquivo e o tipo escolhido; o banco de "
                                        "dados não foi alterado."));
    }
    // Reached only when no line was refused, so zero here means the file had no non-empty line at
    // all.
    if (conferidas == 0)
        throw OrbelError(QStringLiteral("O arquivo %1 não contém nenhum registro: não há o que capturar. O "
                                        "banco de dados não foi alterado.")
                             .arg(nomeArquivo));
}
