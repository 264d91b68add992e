/*
 * Writes the return import's rows through prepared statements that are reused, all bound to the
 * capture's transaction. comando caches statements by SQL text, and insercaoCompleta builds a
 * full-column INSERT for a table from the database catalog and caches it per table name. A
 * declaration's row is held pending after gravaDeclaracao and inserted by descarrega, so updates
 * from its record 10 events are bound into the pending insert instead of running as UPDATEs.
 * gravaDetalhes computes the totals and writes each detail table. History rows, municipality
 * totals and taxpayer removals each use a statement prepared at first use.
 */
#include "capture/gravacaoretorno.h"

#include "capture/conversoesretorno.h"
#include "capture/declaracaoatual.h"
#include "capture/detalhespendentes.h"
#include "capture/tiporegistro.h"
#include "data/executasql.h"
#include "data/insercaoemlote.h"
#include "shell/orbelerror.h"

#include <QStringList>
#include <set>

using namespace RegistrosDeclaracao;

GravacaoRetorno::GravacaoRetorno(TransacaoEmLote &transacao, const QSqlDatabase &db)
    : m_tx(transacao), m_db(db)
{
}

GravacaoRetorno::~GravacaoRetorno() = default;

// Statements are keyed by SQL text, so the same text shares one InsercaoEmLote; owned through
// unique_ptr, the references handed out stay valid as more are added, and zera starts a new one
// with cleared parameters.
InsercaoEmLote &GravacaoRetorno::comando(const QString &sql)
{
    auto it = m_comandos.find(sql);
    if (it == m_comandos.end()) {
        it = m_comandos.emplace(sql, std::make_unique<InsercaoEmLote>(m_tx, sql)).first;
        it->second->zera();
    }
    return *it->second;
}

// One insert for every column of a table, each parameter named as its column.
InsercaoEmLote &GravacaoRetorno::insercaoCompleta(const QString &tabela)
{
    // A table seen before returns its cached insert; m_tabelas numbers tables in insertion order,
    // matching m_porTabela.
    if (const int t = m_tabelas.indice(tabela); t >= 0)
        return *m_porTabela[size_t(t)];
    QStringList colunas;
    // Column names come from the Firebird catalog in field-position order, trimmed of padding;
    // columns A and B of table T give INSERT INTO T (A,B) VALUES (:A,:B).
    QSqlQuery q = ExecutaSql(m_db,
                             QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE "
                                            "RDB$RELATION_NAME = ? ORDER BY RDB$FIELD_POSITION"),
                             {tabela});
    while (q.next())
        colunas << q.value(0).toString().trimmed();
    QStringList parametros;
    for (const QString &c : colunas)
        parametros << u':' + c;
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(tabela, colunas.join(u','), parametros.join(u','));
    InsercaoEmLote &c = comando(sql);
    // The name is registered only after the statement exists, keeping m_tabelas and m_porTabela in
    // step.
    m_tabelas.insere(tabela);
    m_porTabela.push_back(&c);
    return c;
}

void GravacaoRetorno::preparaComandos()
{
    // Preparing every insert here runs the catalog queries before any record is written.
    insercaoCompleta(QStringLiteral("DECLARACOES"));
    for (const QString &t : DetalhesPendentes::Tabelas())
        insercaoCompleta(t);
    insercaoCompleta(QStringLiteral("DEC_VAF"));
    insercaoCompleta(QStringLiteral("DEC_VAFDETALHES"));
    insercaoCompleta(QStringLiteral("MUNIC_VAFA"));
    insercaoCompleta(QStringLiteral("MUNIC_VAFB"));
    insercaoCompleta(QStringLiteral("MUNIC_INDICES"));
    insercaoCompleta(QStringLiteral("HISTORICO"));
    insercaoCompleta(QStringLiteral("HIST_ERROS"));
}

double GravacaoRetorno::maiorDecId()
{
    // in the capture's transaction: a replaced municipality's numbers are free again
    InsercaoEmLote q(m_tx, QStringLiteral("SELECT MAX(DEC_ID) FROM DECLARACOES"));
    q.executa();
    // No row gives 0.
    return q.proxima() ? q.texto(0).toDouble() : 0;
}

std::map<double, qint64> GravacaoRetorno::historicosDesde(double decId)
{
    std::map<double, qint64> maiores;
    // Only numbers from decId up are read, since the run's numbers start there; DeclaracaoAtual
    // increments these maxima, so a stored maximum of 3 makes that number's next history 4.
    InsercaoEmLote q(m_tx, QStringLiteral("SELECT DEC_ID, MAX(HISTORICO_ID) FROM HISTORICO WHERE DEC_ID >= ? "
                                          "GROUP BY DEC_ID"));
    q.setDouble(0, decId);
    q.executa();
    while (q.proxima())
        maiores[q.texto(0).toDouble()] = q.texto(1).toLongLong();
    return maiores;
}

bool GravacaoRetorno::temColuna(const QString &tabela, const QString &coluna)
{
    // Asks for the table's full insert, which prepares it on first use.
    return insercaoCompleta(tabela).indice(coluna) >= 0;
}

void GravacaoRetorno::grava(const QString &tabela, const Atribuicoes &valores, const QVariant &decId)
{
    InsercaoEmLote &c = insercaoCompleta(tabela);
    // zera clears every parameter first, so columns missing from valores are not left over from
    // the previous row; DEC_ID is bound only when decId is valid.
    c.zera();
    if (decId.isValid())
        c.setDouble(QStringLiteral("DEC_ID"), decId.toDouble());
    for (const Atribuicao &a : valores)
        c.setValor(a.parametro, a.valor);
    c.executa();
}

void GravacaoRetorno::gravaDeclaracao(const CamposCabecalho &cabecalho)
{
    // The previous pending declaration is inserted before this one is bound, since both use the
    // single DECLARACOES statement.
    descarrega();
    InsercaoEmLote &c = insercaoCompleta(QStringLiteral("DECLARACOES"));
    c.zera();
    for (int i = 0; i < cabecalho.tamanho(); ++i) {
        // Header field numbers stay the same across declarations, so each field's parameter
        // position is looked up once, when that number first appears; a negative position (no such
        // column) is skipped.
        if (size_t(i) == m_posicoesCabecalho.size())
            m_posicoesCabecalho.push_back(c.indice(cabecalho.nome(i)));
        if (const int p = m_posicoesCabecalho[size_t(i)]; p >= 0)
            c.setValor(p, cabecalho.valor(i));
    }
    const double decId = cabecalho.value(QStringLiteral("DEC_ID")).toDouble();
    // a second row of the number just written fails here, on its own record, as it always did
    if (m_algumEscrito && decId == m_ultimoEscrito) {
        c.executa();
        return;
    }
    // Otherwise the row stays bound but not executed; atualizaDeclaracao and atualizaSituacao bind
    // into it, and descarrega inserts it.
    m_declaracaoPendente = true;
    m_decIdPendente = decId;
}

void GravacaoRetorno::descarrega()
{
    if (!m_declaracaoPendente)
        return;
    m_declaracaoPendente = false; // a failing insert is not tried again: the capture ends with it
    insercaoCompleta(QStringLiteral("DECLARACOES")).executa();
    // Remembering the last number lets gravaDeclaracao insert a repeat of it at once.
    m_algumEscrito = true;
    m_ultimoEscrito = m_decIdPendente;
}

void GravacaoRetorno::gravaDetalhes(DetalhesPendentes &pendentes, const QString &regime, double decId,
                                    const std::function<void(const std::exception &)> &falhaResultados)
{
    // Totals are computed first so their columns are among those written.
    pendentes.calculaTotais(regime);
    const QStringList &tabelas = DetalhesPendentes::Tabelas();
    // Each table's statement and DEC_ID position are resolved once, in Tabelas() order, which is
    // also the order of the table numbers.
    if (m_detalhes.empty()) {
        for (const QString &tabela : tabelas) {
            InsercaoEmLote &c = insercaoCompleta(tabela);
            const int decIdEm = c.indice(QStringLiteral("DEC_ID"));
            if (decIdEm < 0)
                throw OrbelError(QStringLiteral("Parâmetro DEC_ID não encontrado"));
            m_detalhes.push_back({&c, decIdEm, {}});
        }
    }
    for (qsizetype k = 0; k < tabelas.size(); ++k) {
        Detalhe &d = m_detalhes[size_t(k)];
        const int t = pendentes.tabela(tabelas[k]);
        InsercaoEmLote &c = *d.comando;
        c.zera();
        c.setDouble(d.decId, decId);
        // only what records gave or totals computed; zera() put 0 in every other column
        for (const int coluna : pendentes.dados(t)) {
            if (size_t(coluna) >= d.posicoes.size())
                d.posicoes.resize(size_t(coluna) + 1, -2);
            int &p = d.posicoes[size_t(coluna)];
            if (p == -2) {
                const QString &nome = pendentes.nomeColuna(t, coluna);
                p = nome == QLatin1String("DEC_ID") ? -1 : c.indice(nome);
            }
            if (p >= 0)
                c.setDouble(p, pendentes.valorEm(t, coluna));
        }
        try {
            c.executa();
        } catch (const ErroGrave &) {
            throw; // the operation stops using the connection
        } catch (const std::exception &e) {
            // Only a DEC_DRO failure goes to falhaResultados and is passed over, leaving that
            // table's values uncleared; a failure on any other table propagates.
            if (tabelas[k] != QLatin1String("DEC_DRO"))
                throw;
            falhaResultados(e);
            continue;
        }
        // Clearing after a successful insert readies the table for the next declaration.
        pendentes.limpa(t);
    }
}

void GravacaoRetorno::grava(const TTipoRegistro &registro)
{
    // one statement per record type, prepared at its first record
    InsercaoEmLote *&c = m_porTipo[registro.tipo()];
    // The reference into m_porTipo lets the first record of a type store its statement for the
    // later ones.
    if (!c)
        c = &comando(registro.DefineSQL());
    registro.Grava(*c);
}

void GravacaoRetorno::retiraAtivo(const QString &ie)
{
    // in the import's own transaction: one commit per SIMEI taxpayer would cost a disk flush each
    if (!m_retiraAtivo)
        m_retiraAtivo = &comando(QStringLiteral("DELETE FROM ATIVOS WHERE IE = :IE"));
    // Parameter 0 is :IE.
    m_retiraAtivo->setTexto(0, ie);
    m_retiraAtivo->executa();
}

void GravacaoRetorno::gravaTotais(const RegistrosMunicipio::Totais &t)
{
    // with every value bound, so a decimal comma in the total cannot break the statement
    if (!m_totais)
        m_totais =
            &comando(QStringLiteral("UPDATE OR INSERT INTO MUNIC_TOTAIS (MUNIC_CODIGO, TOTALREG, TOTALVAF, "
                                    "DATAINIPROC, DATAFIMPROC) VALUES (:MUNIC_CODIGO, :TOTALREG, :TOTALVAF, "
                                    ":DATAINIPROC, :DATAFIMPROC) MATCHING (MUNIC_CODIGO)"));
    m_totais->setTexto(QStringLiteral("MUNIC_CODIGO"), t.municipio);
    m_totais->setTexto(QStringLiteral("TOTALREG"), t.totalReg);
    m_totais->setDouble(QStringLiteral("TOTALVAF"), t.totalVaf);
    m_totais->setTexto(QStringLiteral("DATAINIPROC"), t.dataInicio);
    m_totais->setTexto(QStringLiteral("DATAFIMPROC"), t.dataFim);
    m_totais->executa();
}

// Binds the same columns into the pending insert and into the UPDATE; DEC_IRREGULAR is always "S"
// and DEC_SITUACAO always "E" here.
void GravacaoRetorno::poeEvento(InsercaoEmLote &c, const Evento &e, const QDate &primeiraEntrega,
                                const QString &retornoCodigo)
{
    c.setTexto(QStringLiteral("MUNIC_CODIGO"), e.municipio);
    c.setValor(QStringLiteral("DEC_EXERCICIO"), e.exercicio);
    c.setValor(QStringLiteral("DEC_ENTREGA_DATA"), e.entrega);
    c.setValor(QStringLiteral("DEC_ENTREGA_HORA"), e.horaEntrega);
    c.setValor(QStringLiteral("DEC_PRIM_ENTREGA"), primeiraEntrega);
    c.setValor(QStringLiteral("DEC_PROCESSAMENTO"), e.processamento);
    c.setTexto(QStringLiteral("DAMEF_CODIGO"), e.damef);
    c.setTexto(QStringLiteral("TIPO_CONTRIB_CODIGO"), e.tipo);
    c.setTexto(QStringLiteral("REG_CODIGO"), e.regime);
    c.setTexto(QStringLiteral("DEC_IRREGULAR"), QStringLiteral("S"));
    c.setTexto(QStringLiteral("DEC_SUBSTITUICAO"), ConversoesRetorno::FlagSN(e.substituicao));
    c.setTexto(QStringLiteral("DEC_PROTOCOLO"), e.protocolo);
    c.setTexto(QStringLiteral("RESP_CGC_CPF"), e.respCgcCpf);
    c.setTexto(QStringLiteral("RETORNO_CODIGO"), retornoCodigo);
    c.setTexto(QStringLiteral("DEC_SITUACAO"), QStringLiteral("E"));
}

void GravacaoRetorno::atualizaDeclaracao(const Evento &e, const QDate &primeiraEntrega,
                                         const QString &retornoCodigo, double decId)
{
    // An event of the still-pending declaration binds into its insert, whose DEC_ID is already
    // bound from the header.
    if (m_declaracaoPendente && decId == m_decIdPendente) {
        // the columns the update names, bound the same way into the row about to be inserted
        poeEvento(insercaoCompleta(QStringLiteral("DECLARACOES")), e, primeiraEntrega, retornoCodigo);
        return;
    }
    if (!m_atualizacaoCompleta)
        m_atualizacaoCompleta = &comando(
            QStringLiteral("UPDATE DECLARACOES SET MUNIC_CODIGO = :MUNIC_CODIGO, DEC_EXERCICIO = "
                           ":DEC_EXERCICIO, DEC_ENTREGA_DATA = "
                           ":DEC_ENTREGA_DATA, DEC_ENTREGA_HORA = :DEC_ENTREGA_HORA, DEC_PRIM_ENTREGA = "
                           ":DEC_PRIM_ENTREGA, "
                           "DEC_PROCESSAMENTO = :DEC_PROCESSAMENTO, DAMEF_CODIGO = :DAMEF_CODIGO, "
                           "TIPO_CONTRIB_CODIGO = "
                           ":TIPO_CONTRIB_CODIGO, REG_CODIGO = :REG_CODIGO, DEC_IRREGULAR = :DEC_IRREGULAR, "
                           "DEC_SUBSTITUICAO = "
                           ":DEC_SUBSTITUICAO, DEC_PROTOCOLO = :DEC_PROTOCOLO, RESP_CGC_CPF = :RESP_CGC_CPF, "
                           "RETORNO_CODIGO = "
                           ":RETORNO_CODIGO, DEC_SITUACAO = :DEC_SITUACAO WHERE DEC_ID = :DEC_ID"));
    InsercaoEmLote &u = *m_atualizacaoCompleta;
    // zera first, so nothing from the previous update carries over.
    u.zera();
    poeEvento(u, e, primeiraEntrega, retornoCodigo);
    u.setDouble(QStringLiteral("DEC_ID"), decId);
    u.executa();
}

void GravacaoRetorno::atualizaSituacao(const QString &situacao, const QDate &primeiraEntrega, double decId)
{
    // No zera here: only the two columns change and the rest of the pending row stays bound.
    if (m_declaracaoPendente && decId == m_decIdPendente) {
        InsercaoEmLote &c = insercaoCompleta(QStringLiteral("DECLARACOES"));
        c.setTexto(QStringLiteral("DEC_SITUACAO"), situacao);
        c.setValor(QStringLiteral("DEC_PRIM_ENTREGA"), primeiraEntrega);
        return;
    }
    if (!m_atualizacaoSituacao)
        m_atualizacaoSituacao =
            &comando(QStringLiteral("UPDATE DECLARACOES SET DEC_SITUACAO = :DEC_SITUACAO, "
                                    "DEC_PRIM_ENTREGA = :DEC_PRIM_ENTREGA WHERE DEC_ID = :DEC_ID"));
    InsercaoEmLote &s = *m_atualizacaoSituacao;
    s.zera();
    s.setTexto(QStringLiteral("DEC_SITUACAO"), situacao);
    s.setValor(QStringLiteral("DEC_PRIM_ENTREGA"), primeiraEntrega);
    s.setDouble(QStringLiteral("DEC_ID"), decId);
    s.executa();
}

void GravacaoRetorno::gravaHistorico(const Evento &e, qint64 numero, double decId)
{
    // The error slots are joined with single spaces into HIST_ERROS.
    QStringList espacos;
    for (const QString &x : e.erros)
        espacos << x;
    // HIST_SITUACAO looks only at the first error slot, while the declaration's situation in
    // DeclaracaoAtual::evento checks every slot.
    const Atribuicoes h{{{}, QStringLiteral("HISTORICO_ID"), numero},
                        {{}, QStringLiteral("HIST_DATA"), e.entrega},
                        {{}, QStringLiteral("HIST_HORA"), e.horaEntrega},
                        {{}, QStringLiteral("HIST_EXERCICIO"), e.exercicioTexto},
                        {{}, QStringLiteral("HIST_PROCESS"), e.processamento},
                        {{}, QStringLiteral("HIST_ROTEIRO"), e.damef},
                        {{}, QStringLiteral("HIST_PROTOCOLO"), e.protocolo},
                        {{}, QStringLiteral("HIST_REGFINAL"), e.regimeFinal},
                        {{}, QStringLiteral("HIST_TIPO"), e.tipo},
                        {{}, QStringLiteral("HIST_SUBSTITUI"), e.substituicao},
                        {{}, QStringLiteral("HIST_ENTRADAS"), e.entradas},
                        {{}, QStringLiteral("HIST_OUTRASENT"), e.outrasEntradas},
                        {{}, QStringLiteral("HIST_SAIDAS"), e.saidas},
                        {{}, QStringLiteral("HIST_VAF"), e.vaf},
                        {{}, QStringLiteral("HIST_ERROS"), espacos.join(u' ')},
                        {{}, QStringLiteral("DEC_VALIDACAO"), e.validacao},
                        {{}, QStringLiteral("HIST_RESPCPFCGC"), e.respCgcCpf},
                        {{},
                         QStringLiteral("HIST_SITUACAO"),
                         RecusaHistorico(e.erros[0]) ? QStringLiteral("R") : QStringLiteral("E")}};
    grava(QStringLiteral("HISTORICO"), h, decId);
    // The set drops repeated codes and orders them, so each distinct code other than 00 gets one
    // row: slots 12, 00, 12, 07 give rows 07 and 12.
    std::set<QString> codigos;
    for (const QString &x : e.erros)
        if (x.trimmed() != QLatin1String("00"))
            codigos.insert(x);
    for (const QString &codigo : codigos)
        grava(QStringLiteral("HIST_ERROS"),
              {{{}, QStringLiteral("HISTORICO_ID"), numero}, {{}, QStringLiteral("ERRO_CODIGO"), codigo}},
              decId);
}
