#include "capture/importaretorno.h"

#include "capture/camposfixos.h"
#include "capture/conferetipoarquivo.h"
#include "capture/conversoesretorno.h"
#include "capture/declaracaoatual.h"
#include "capture/gravacaoretorno.h"
#include "capture/registrosdeclaracao.h"
#include "capture/registrosmunicipio.h"
#include "capture/tiporegistro.h"
#include "data/aguarde.h"
#include "data/tdmprincipal.h"
#include "shell/formatacao.h"
#include "shell/leitorlinhas.h"
#include "shell/orbelerror.h"
#include "shell/tspprogress.h"
#include "shell/userinterface.h"

#include <QFileInfo>
#include <QMap>
#include <optional>

using namespace RegistrosDeclaracao;
using CamposFixos::campo;

namespace
{

const QString kZeros13 = QStringLiteral("0000000000000");

// Reads the lines and sends each record where it belongs: its fields to the current declaration's
// state, its rows to the writing.
class Importacao
{
  public:
    Importacao(ContextoCaptura &ctx, const QString &tipoIndice)
        : m_ctx(ctx), m_dm(ctx.dm), m_tipoIndice(tipoIndice), m_gravacao(ctx.tx(), ctx.dm.MainConnection())
    {
    }

    ResultadoCarga executa(TSPProgress &progresso)
    {
        const QString &arquivo = m_ctx.arquivoTexto;
        if (!QFileInfo(arquivo).isFile()) {
            m_ctx.ui.erro(QString(), QStringLiteral("Arquivo ") + arquivo + QStringLiteral(" não existe!"));
            throw OrbelError(QStringLiteral("Operation aborted"));
        }
        {
            const Aguarde aguarde(m_dm, QStringLiteral("Preparando captura..."));
            m_gravacao.preparaComandos();
        }
        const double proximo = m_gravacao.maiorDecId() + 1;
        // RETORNO_CODIGO: the two characters before the first "." of the archive's path
        const qsizetype ponto = m_ctx.arquivo.indexOf(u'.');
        m_decl.emplace(proximo, m_gravacao.historicosDesde(proximo),
                       ponto >= 2 ? m_ctx.arquivo.mid(ponto - 2, 2) : QString());
        m_busca = BuscaCampoEm(m_dm.cdsCampos);

        const QSet<QString> cadastrados = MunicipiosCadastrados(m_dm);
        LeitorLinhas leitor(arquivo, kMaiorLinhaLida);
        QString bruta;
        qint64 kbLidos = 0;
        while (!m_ctx.paradaPedida() && ProximaLinhaCaptura(leitor, bruta, true)) {
            m_ctx.linhaAtual = leitor.numeroLinha();
            const QStringView linha = CamposFixos::aparaLinha(bruta);
            if (!linha.isEmpty()) {
                ++m_ctx.registrosLidos;
                confere(linha, leitor.numeroLinha(), cadastrados);
                try {
                    despacha(linha);
                } catch (const EAbortProgress &) {
                    throw;
                } catch (const ErroGrave &) {
                    throw; // the operation stops using the connection
                } catch (const std::exception &e) {
                    registraNoLog(linha.toString() + QStringLiteral("#13#10") + Formatacao::agora() +
                                  QStringLiteral(" - ") + mensagemDe(e));
                    // nothing of this capture stays: the flow rolls it back
                    const QString ie = CamposFixos::texto(linha, 6, 18);
                    // what the line carries may hold a NUL, which would cut off the line number
                    throw OrbelError(Formatacao::semControles(
                        mensagemDe(e) + QStringLiteral("\r\n") +
                            DescreveLinha(leitor.numeroLinha(), CamposFixos::campo(linha, 1, 2).toString(),
                                          ie) +
                            u' ' + BancoNaoAlterado(),
                        true));
                }
            }
            // progress by the bytes read: the bar and the time left follow the file itself
            const qint64 kb = (leitor.bytesLidos() + 1023) / 1024;
            if (kb > kbLidos) {
                progresso.Increment(int(kb - kbLidos));
                kbLidos = kb;
            }
        }
        m_gravacao.descarrega();
        if (m_ctx.paradaPedida())
            return ResultadoCarga::Interrompida;
        confereTotais();
        return ResultadoCarga::Completa;
    }

  private:
    static QString recusa(qint64 linha, const QString &motivo) { return RecusaNaLinha(true, linha, motivo); }

    // A record of a declaration: it belongs to the one the last record 0A opened.
    static bool deDeclaracao(QStringView tipo, bool ieZeros)
    {
        static const QStringList kTipos = {QStringLiteral("0B"), QStringLiteral("01"), QStringLiteral("02"),
                                           QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("06"),
                                           QStringLiteral("07"), QStringLiteral("08"), QStringLiteral("09"),
                                           QStringLiteral("10")};
        if (kTipos.contains(tipo))
            return true;
        const int n = tipo.toInt();
        return ((n == 14 || n == 15) && !ieZeros) || (n >= 18 && n <= 25);
    }

    // What every record must be before it is stored: no longer than the longest record, of a
    // registered municipality, and, for a declaration's record, after the 0A of its taxpayer.
    // Also counts the records of each municipality for its totals record.
    void confere(QStringView l, qint64 numero, const QSet<QString> &cadastrados)
    {
        if (l.size() > kMaiorRegistroRetorno)
            throw OrbelError(
                recusa(numero, QStringLiteral("ela tem %1 caracteres, e o registro mais longo de um "
                                              "arquivo de retorno tem %2")
                                   .arg(l.size())
                                   .arg(kMaiorRegistroRetorno)));
        const QStringView municipio = CamposFixos::campo(l, 3, 5);
        if (municipio != m_ultimoMunicipio) {
            const QString codigo = municipio.trimmed().toString();
            if (!cadastrados.contains(codigo))
                throw OrbelError(recusa(numero, QStringLiteral("o município \"%1\" (posições 3 a 5) não está "
                                                               "cadastrado")
                                                    .arg(codigo)));
            m_ultimoMunicipio = municipio.toString();
            m_contagem = &m_porMunicipio[codigo];
        }
        ++m_contagem->registros;
        const QStringView tipo = CamposFixos::campo(l, 1, 2);
        const QStringView ie = CamposFixos::campo(l, 6, 18);
        if (tipo == u"0A") {
            m_ieAberta = ie.toString();
            ++m_contagem->declaracoes;
        } else if (tipo == u"99") {
            m_contagem->totalReg = CamposFixos::texto(l, 19, 27);
            m_contagem->temTotais = true;
        } else if (deDeclaracao(tipo, ie == kZeros13) && ie != m_ieAberta) {
            throw OrbelError(
                recusa(numero, QStringLiteral("o registro %1 do IE %2 não tem antes dele o registro 0A "
                                              "que abre a sua declaração")
                                   .arg(tipo.toString(), ie.trimmed().toString())));
        }
    }

    // A municipality with records but no totals record marks a cut or incomplete file. How the
    // state counts TOTALREG is not known for certain (its records, or its declarations): a count
    // that matches neither is told, not refused.
    void confereTotais()
    {
        QStringList semTotais;
        for (auto it = m_porMunicipio.cbegin(); it != m_porMunicipio.cend(); ++it) {
            if (!it->temTotais) {
                semTotais << it.key();
                continue;
            }
            bool ok = false;
            const qint64 declarado = it->totalReg.toLongLong(&ok);
            if (!it->totalReg.isEmpty() &&
                (!ok || (declarado != it->registros && declarado != it->declaracoes))) {
                const QString aviso =
                    QStringLiteral(
                        "O registro de totais (99) do município %1 informa %2 registros (TOTALREG); "
                        "o arquivo tem %3 registros e %4 declarações desse município.")
                        .arg(it.key(), it->totalReg)
                        .arg(it->registros)
                        .arg(it->declaracoes);
                m_ctx.avisos << aviso;
                // written before the commit: a log that cannot be written undoes the capture
                m_dm.ConfigApp().GravaLog(Formatacao::agora() + QStringLiteral(" - ") + aviso);
            }
        }
        if (!semTotais.isEmpty()) {
            semTotais.sort();
            throw OrbelError(
                QStringLiteral("O arquivo de retorno parece cortado ou incompleto: não há registro de totais "
                               "(99) para %1 %2, que tem registros no arquivo. Obtenha o arquivo completo e "
                               "capture-o novamente.\r\n")
                    .arg(semTotais.size() == 1 ? QStringLiteral("o município")
                                               : QStringLiteral("os municípios"),
                         semTotais.join(QStringLiteral(", "))) +
                BancoNaoAlterado());
        }
    }

    // A failing record is logged on the way out; a log that cannot take it must not hide the
    // record's own error, which the clerk reads and which undoes the capture anyway.
    void registraNoLog(const QString &texto)
    {
        try {
            m_dm.ConfigApp().GravaLog(texto);
        } catch (const std::exception &) {
        }
    }

    // Wraps a record handler's error with its prefix, logging it first.
    template <typename F> void comPrefixo(const QString &prefixoLog, const QString &prefixo, F &&f)
    {
        try {
            f();
        } catch (const EAbortProgress &) {
            throw;
        } catch (const ErroGrave &) {
            throw; // the operation stops using the connection
        } catch (const std::exception &e) {
            registraNoLog(prefixoLog + Formatacao::agora() + QStringLiteral(" - ") + mensagemDe(e));
            throw OrbelError(prefixo + mensagemDe(e));
        }
    }

    ConversoesRetorno::AvisoData aviso()
    {
        return [this](const QString &m) {
            m_ctx.ui.mensagem(QString(), Formatacao::semControles(m, true), UserInterface::Icone::Nenhum,
                              UserInterface::Ok);
        };
    }

    // Sends one record where it belongs.
    void despacha(QStringView l)
    {
        DeclaracaoAtual &d = *m_decl;
        const QStringView tipo = campo(l, 1, 2);
        const bool ieZeros = campo(l, 6, 18) == kZeros13;
        const int n = tipo.toInt();
        if (ieZeros && tipo == QLatin1String("11")) {
            comPrefixo(QStringLiteral("GravaRegistro 11 - "), QStringLiteral("GravaRegistro 11 - "), [&] {
                m_gravacao.grava(QStringLiteral("MUNIC_VAFA"),
                                 RegistrosMunicipio::Registro11(l, m_tipoIndice, aviso()));
            });
            return;
        }
        if (ieZeros && (tipo == QLatin1String("12") || tipo == QLatin1String("13"))) {
            comPrefixo(QStringLiteral("GravaRegistro 12 ou 13 - "),
                       QStringLiteral("GravaRegistro 12 ou 13 - "), [&] {
                           m_gravacao.grava(QStringLiteral("MUNIC_VAFB"),
                                            RegistrosMunicipio::Registro12ou13(l, m_tipoIndice));
                       });
            return;
        }
        if (ieZeros && (tipo == QLatin1String("16") || tipo == QLatin1String("17"))) {
            comPrefixo(QStringLiteral("GravaRegistro Registro Indice - "),
                       QStringLiteral("Grava Registro Indice - "), [&] {
                           m_gravacao.grava(QStringLiteral("MUNIC_INDICES"),
                                            RegistrosMunicipio::Registro16ou17(l));
                       });
            return;
        }
        if (tipo == QLatin1String("0A")) {
            d.inicia(Registro0A(l));
        } else if (tipo == QLatin1String("0B")) {
            d.guarda(Registro0B(l));
        } else if (tipo == QLatin1String("01")) {
            d.guarda(Registro01(l, aviso(), &d.regime()));
        } else if (tipo == QLatin1String("02")) {
            registro02(l);
        } else if (tipo == QLatin1String("03")) {
            pendente(QStringLiteral("GravaRegistro 3 - "),
                     [&] { return Registro03(l, m_busca, d.regime()); });
        } else if (tipo == QLatin1String("04")) {
            pendente(QStringLiteral("GravaRegistro 4 - "), [&] { return Registro04(l); });
        } else if (tipo == QLatin1String("06")) {
            pendente(QStringLiteral("GravaRegistro 6 - "),
                     [&] { return Registro06(l, d.regime(), aviso()); });
        } else if (tipo == QLatin1String("07")) {
            comPrefixo(QStringLiteral("GravaRegistro 7 - "), QStringLiteral("GravaRegistro 7 - "), [&] {
                m_gravacao.grava(QStringLiteral("DEC_VAF"), Registro07(l, d.anteriores()), d.decId());
            });
        } else if (tipo == QLatin1String("08")) {
            comPrefixo(QStringLiteral("GravaRegistro 8 - "), QStringLiteral("GravaRegistro 8 - "), [&] {
                m_gravacao.grava(QStringLiteral("DEC_VAFDETALHES"), Registro08(l), d.decId());
            });
        } else if (tipo == QLatin1String("09")) {
            pendente(QStringLiteral("GravaRegistro 9 - "), [&] { return Registro09(l); });
        } else if (tipo == QLatin1String("10")) {
            registro10(l);
        } else if ((n == 14 || n == 15) && !ieZeros) {
            registroDeClasse(l);
        } else if ((n >= 18 && n <= 22) || n == 24 || n == 25 || n == 35) {
            registroDeClasse(l);
        } else if (n == 23) {
            registroDeClasse(TTipoRegistro23::Combina(l, d.anteriores()));
        } else if (n == 40) {
            retiraAtivoSimei(registroDeClasse(l));
        } else if (n == 99) {
            comPrefixo(QStringLiteral("GravaRegistro 99 - "), QStringLiteral("GravaRegistro 99 - "),
                       [&] { m_gravacao.gravaTotais(RegistrosMunicipio::Registro99(l)); });
        }
        if (n == 14 || n == 15 || (n >= 18 && n <= 22)) // their value adds up whatever their IE
            d.somaOutrasEntradas(campo(l, 22, 36));
    }

    // Records 03, 04, 06 and 09: their values wait for the declaration's first record 10.
    template <typename F> void pendente(const QString &prefixo, F &&le)
    {
        comPrefixo(prefixo, prefixo, [&] {
            for (const Atribuicao &a : le()) {
                if (!m_gravacao.temColuna(a.tabela, a.parametro))
                    throw OrbelError(QStringLiteral("Parâmetro %1 não encontrado").arg(a.parametro));
                m_decl->pendentes().define(a.tabela, a.parametro, a.valor.toDouble());
            }
        });
    }

    // Returns the IE of a SIMEI or municipality-change record.
    QString registroDeClasse(QStringView l)
    {
        auto reg = TTipoRegistro::Cria(l, m_decl->decId());
        if (!reg)
            return {};
        m_gravacao.grava(*reg);
        if (auto *simei = dynamic_cast<TTipoRegistro35 *>(reg.get()))
            return simei->ObtemIE();
        return {};
    }

    void retiraAtivoSimei(const QString &ie)
    {
        try {
            m_gravacao.retiraAtivo(ie);
        } catch (const ErroGrave &) {
            throw; // the operation stops using the connection
        } catch (const std::exception &e) {
            // the taxpayer stays among the active ones and shows as omitted; the clerk is told
            m_ctx.ui.informa(QString(),
                             QStringLiteral("Não foi possível retirar o contribuinte de IE ") + ie +
                                 QStringLiteral(" dos ativos. O mesmo aparecerá como omisso de entrega."));
        }
    }

    void registro02(QStringView l)
    {
        DeclaracaoAtual &d = *m_decl;
        d.guarda(Registro02(l, &d.anteriores()));
        // a declaration that cannot be stored ends the run: its rows would belong to no declaration
        m_gravacao.gravaDeclaracao(d.cabecalho());
        d.declaracaoGravada();
    }

    void registro10(QStringView l)
    {
        DeclaracaoAtual &d = *m_decl;
        const QString prefixo = QStringLiteral("GravaRegistro 10 - ");
        comPrefixo(prefixo, prefixo, [&] {
            const Evento e = Registro10(l, aviso());
            const DeclaracaoAtual::Escrita w = d.evento(e);
            if (w.detalhes)
                comPrefixo(prefixo, prefixo, [&] {
                    m_gravacao.gravaDetalhes(d.pendentes(), e.regimeFinal, d.decId(),
                                             [&](const std::exception &erro) { falhaResultados(l, erro); });
                });
            if (w.atualizacaoCompleta)
                m_gravacao.atualizaDeclaracao(e, w.primeiraEntrega, d.retornoCodigo(), d.decId());
            if (w.situacao)
                m_gravacao.atualizaSituacao(w.situacaoNova, w.primeiraEntrega, d.decId());
            m_gravacao.gravaHistorico(e, w.historico, d.decId());
        });
    }

    // The results table alone does not stop a declaration's detail rows; its values stay pending.
    void falhaResultados(QStringView l, const std::exception &e)
    {
        const QString texto = Formatacao::agora() + QStringLiteral(" - GravaDRO - ") + mensagemDe(e) +
                              QStringLiteral(" - ") + mensagemDe(e);
        m_ctx.ui.mensagem(QString(),
                          Formatacao::semControles(texto + QStringLiteral("\n\r") + l.toString(), true),
                          UserInterface::Icone::Nenhum, UserInterface::Ok);
        m_dm.ConfigApp().GravaLog(texto);
    }

    struct Contagem {
        qint64 registros = 0;
        qint64 declaracoes = 0; // opening records (0A)
        bool temTotais = false;
        QString totalReg;
    };

    ContextoCaptura &m_ctx;
    TdmPrincipal &m_dm;
    QMap<QString, Contagem> m_porMunicipio; // what each municipality has in the file
    QString m_ultimoMunicipio;              // positions 3-5 of the last record, untrimmed
    Contagem *m_contagem = nullptr;         // its entry
    QString m_ieAberta;                     // IE of the last record 0A
    QString m_tipoIndice;
    GravacaoRetorno m_gravacao;
    std::optional<DeclaracaoAtual> m_decl; // from the first line on
    BuscaCampo m_busca;
};

} // namespace

ResultadoCarga ProgressImportaRetornoExecute(ContextoCaptura &ctx, TSPProgress &progresso,
                                             const QString &tipoIndice)
{
    Importacao importacao(ctx, tipoIndice);
    return importacao.executa(progresso);
}
