/*
 * Owns the program's Firebird connection and the client data sets that read from it. The
 * connection is registered under a name with a fresh UUID, so it cannot clash with another name in
 * Qt's connection registry. The constructor gives each set its SQL, labels and calculated fields,
 * then orders them in m_registro. Inicia connects, opens the sets in that order, brings older
 * database structures up to date, empties the declaration master and switches the capture's
 * indexes back on. Desconectar closes the sets in reverse order before closing the connection.
 * fatal shows the error and throws ProgramaEncerrado.
 */
#include "data/tdmprincipal.h"

#include "data/aguarde.h"
#include "data/errodisco.h"
#include "data/executasql.h"
#include "data/fbconexao.h"
#include "shell/conversao.h"
#include "shell/diretorios.h"
#include "shell/inifile.h"
#include "shell/orbelerror.h"
#include "shell/textodomotor.h"
#include "shell/userinterface.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QUuid>

namespace
{

const QString kTituloReiniciar = QStringLiteral("Favor reiniciar a aplicação");
const QString kAtualizacao404 =
    QStringLiteral("O Banco de dados recebeu uma atualização 4.00.04 após sua abertura. "
                   "É recomendado reiniciar a aplicação para que as alterações tenham efeito.");
const QString kAtualizacao407 =
    QStringLiteral("O Banco de dados recebeu uma atualização 4.00.07 após sua abertura. "
                   "É recomendado reiniciar a aplicação para que as alterações tenham efeito.");

// Each name ends in spaces because HabilitaIndices appends "ACTIVE " or "INACTIVE " straight after
// it. That is also why each name is trimmed before it is compared with the names the catalog
// returns.
const char *const kIndices[] = {
    "IDX_ATIVOS_MUNIC_CODIGO ",   "IDX_CNAEF ",
    "IDX_MUNIC_IE_NOME ",         "DECLARACOES_IE  ",
    "DECLARACOES_MUNIC_CODIGO  ", "DECLARACOES_EXERCICIO  ",
    "IDX_VAF_MUDANCA_MUNIC_1  ",  "IDX_DEC_SIMEI_1  ",
};

// The engine's text is English and terse: the clerk's sentence follows it, saying what is wrong and
// what to do.
QString explicaFalhaConexao(const QString &caminho, const QString &erro)
{
    QString frase;
    // A path counts as local when it has no colon or when QFileInfo reads it as absolute (as with
    // a drive letter on Windows). A host:path form counts as a server address.
    const bool local = !caminho.contains(u':') || QFileInfo(caminho).isAbsolute();
    const QFileInfo arquivo(caminho);
    const QString nome = QDir::toNativeSeparators(arquivo.filePath());
    // The file checks come before the engine-text checks and need a local path, since a file on a
    // server cannot be inspected from this side.
    if (local && arquivo.isDir())
        frase = QStringLiteral("O caminho %1 é uma pasta, não o arquivo do banco de dados. Informe o arquivo "
                               "(por exemplo bd/ORBEL.GDB) em [ORBEL] Database no ORBEL.ini.")
                    .arg(nome);
    else if (local && !arquivo.exists())
        frase = QStringLiteral("O arquivo do banco de dados %1 não existe.").arg(nome);
    else if (local && !arquivo.isWritable())
        frase =
            QStringLiteral("O arquivo do banco de dados %1 não pode ser gravado: verifique se ele é somente "
                           "leitura ou se o usuário tem permissão na pasta.")
                .arg(nome);
    else if (erro.contains(QLatin1String("\"lock\" operation")) ||
             erro.contains(QLatin1String("already opened")) ||
             erro.contains(QLatin1String("lock time-out")) || erro.contains(QLatin1String("in use")))
        frase =
            QStringLiteral("O banco de dados %1 está em uso por outro programa, provavelmente outro ORBEL "
                           "aberto. Feche-o e tente novamente.")
                .arg(nome);
    else if (erro.contains(QLatin1String("not a valid database")) ||
             erro.contains(QLatin1String("size is less than expected")) ||
             erro.contains(QLatin1String("on-disk structure")) ||
             erro.contains(QLatin1String("wrong page type")))
        frase = QStringLiteral("O arquivo %1 não é um banco de dados do ORBEL, ou está danificado. Confira o "
                               "caminho em [ORBEL] Database no ORBEL.ini ou restaure uma cópia de segurança.")
                    .arg(nome);
    else if (!local && (erro.contains(QLatin1String("network request")) ||
                        erro.contains(QLatin1String("establish a connection")) ||
                        erro.contains(QLatin1String("Connection refused"))))
        frase = QStringLiteral("Não foi possível falar com o servidor do banco de dados %1. Confira se o "
                               "servidor Firebird está ligado nesse computador e se o endereço em [ORBEL] "
                               "Database no ORBEL.ini está certo.")
                    .arg(caminho.section(u':', 0, 0));
    // Empty when no case matched; Conectar then shows the engine's own text.
    return frase;
}

} // namespace

TdmPrincipal::TdmPrincipal(UserInterface &ui, QObject *parent)
    : QObject(parent), m_ui(ui), m_config(&ui),
      m_nomeConexao(QStringLiteral("orbel-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    cdsRegimes.setCommandText(
        QStringLiteral("SELECT\nREG_CODIGO,REG_DESCRICAO\nFROM REGIMES\nORDER BY REG_DESCRICAO"));
    cdsRegimes.setRotulo(QStringLiteral("REG_CODIGO"), QStringLiteral("Código"));
    cdsRegimes.setRotulo(QStringLiteral("REG_DESCRICAO"), QStringLiteral("Descrição"));
    cdsCNAEF.setCommandText(QStringLiteral("SELECT * FROM CNAEF\nORDER BY CNAEF_ID"));
    cdsCNAEF.setRotulo(QStringLiteral("DESMEMBRAMENTO"), QStringLiteral("Desmembramento"));
    cdsMunicipios.setCommandText(QStringLiteral("SELECT MUNIC_CODIGO, MUNIC_NOME FROM MUNICIPIOS"));
    cdsErros.setCommandText(QStringLiteral("SELECT * FROM ERROS"));
    cdsMunic_Indices.setCommandText(QStringLiteral(
        "SELECT INDICE_CODIGO, MUNIC_CODIGO, VAFAPROPRIO, VAFACREDEXT, VAFBCREDINT, VAFBCREDPROP, VAFBDEB, "
        "ACERTOCRED, ACERTODEB, VALLIQUIDO, INDICE, VAFB_VALOR_AF, VAFB_VALOR_TALMO FROM MUNIC_INDICES"));
    cdsMunic_Resumo.setCommandText(QStringLiteral("SELECT MUNIC_CODIGO, ATIVOS, ACEITOS, RECUSADOS, OMISSOS, "
                                                  "NA_ACEITOS, NA_RECUSADOS, DECLARACOES FROM MUNIC_RESUMO"));
    cdsMunic_Resumo.setIndexFieldNames(QStringLiteral("MUNIC_CODIGO"));
    // WHERE 1=2 never holds, so this set opens with its columns known and no rows read from the
    // table.
    cdsMunic_Totais.setCommandText(
        QStringLiteral("SELECT MUNIC_CODIGO, TOTALREG, TOTALVAL, DATAINIPROC, "
                       "DATAFIMPROC, TOTALVAF, OUTENT FROM MUNIC_TOTAIS WHERE 1=2"));
    cdsMunic_Totais.setIndexFieldNames(QStringLiteral("MUNIC_CODIGO"));
    cdsMunic_VafA.setCommandText(QStringLiteral("SELECT * FROM MUNIC_VAFA"));
    cdsMunic_VafB.setCommandText(
        QStringLiteral("SELECT VAFB_INDICE, VAFB_CREDDEB, MUNIC_ORIGEM, MUNIC_DESTINO, "
                       "VAFB_VALOR, VAFB_VALOR_AF, VAFB_VALOR_TALMO FROM MUNIC_VAFB"));
    cdsMunic_VafB.setIndexFieldNames(QStringLiteral("MUNIC_ORIGEM"));
    cdsTipos.setCommandText(QStringLiteral("SELECT\nTIPO_CONTRIB_CODIGO,TIPO_CONTRIB_TITULO\nFROM TIPOS"));
    cdsCampos.setCommandText(QStringLiteral("SELECT * FROM CAMPOS"));

    // The summary sets send every change to the database at once.
    cdsMunic_Indices.setTabelaAtualizacao(QStringLiteral("MUNIC_INDICES"),
                                          {QStringLiteral("MUNIC_CODIGO"), QStringLiteral("INDICE_CODIGO")});
    cdsMunic_Resumo.setTabelaAtualizacao(QStringLiteral("MUNIC_RESUMO"), {QStringLiteral("MUNIC_CODIGO")});
    cdsMunic_Totais.setTabelaAtualizacao(QStringLiteral("MUNIC_TOTAIS"), {QStringLiteral("MUNIC_CODIGO")});
    cdsMunic_VafA.setTabelaAtualizacao(QStringLiteral("MUNIC_VAFA"));
    cdsMunic_VafB.setTabelaAtualizacao(QStringLiteral("MUNIC_VAFB"));
    // Each lambda captures its own cds pointer, so after a write every summary set applies its own
    // changes to its own table through AplicaAlteracoes.
    for (ClientDataSet *cds :
         {&cdsMunic_Indices, &cdsMunic_Resumo, &cdsMunic_Totais, &cdsMunic_VafA, &cdsMunic_VafB})
        cds->setAposGravar([this, cds] { AplicaAlteracoes(*cds); });

    // registra runs last, so m_registro is built from sets the two calls before it have already
    // configured.
    configuraDeclaracoes(*this);
    configuraAtivos();
    registra();
}

const QString TdmPrincipal::SqlAtivos =
    QStringLiteral("SELECT\nATIVOS.*,\nMUNICIPIOS.MUNIC_NOME\nFROM MUNICIPIOS, ATIVOS\n"
                   "WHERE (ATIVOS.MUNIC_CODIGO = MUNICIPIOS.MUNIC_CODIGO)\n"
                   "ORDER BY MUNICIPIOS.MUNIC_NOME, ATIVOS.IE");

void TdmPrincipal::configuraAtivos()
{
    cdsAtivos.setCommandText(SqlAtivos);
    // Rows come 200 at a time. The callback runs before each packet, showing the message and
    // processing events so it appears, and after it with empty text, which clears it.
    cdsAtivos.setPacketRecords(200);
    cdsAtivos.setAoBuscarPacote([this](bool antes) {
        MostraAguarde(antes ? QStringLiteral("Buscando dados de ativos...") : QString());
        if (antes)
            m_ui.processaEventos();
    });
    const struct {
        const char *campo, *rotulo;
    } rotulos[] = {{"MUNIC_NOME", "Município"},
                   {"IE", "Inscrição Estadual"},
                   {"NOMECOMER", "Nome"},
                   {"ENTRADAANT", "Entradas Ano Anterior"},
                   {"SAIDAANT", "Saídas Ano Anterior"}};
    for (const auto &r : rotulos)
        cdsAtivos.setRotulo(QLatin1String(r.campo), QString::fromUtf8(r.rotulo));
    // The regime description is looked up in cdsRegimes by the row's REGRECATU, in a field 50
    // characters wide.
    cdsAtivos.addCampoCalculado(
        QStringLiteral("RegimeRecolhimento"), QMetaType::QString, 50, [this](const ClientDataSet &ds, int l) {
            return cdsRegimes.lookup(QStringLiteral("REG_CODIGO"), ds.valor(l, QStringLiteral("REGRECATU")),
                                     QStringLiteral("REG_DESCRICAO"));
        });
    cdsAtivos.addCampoCalculado(
        QStringLiteral("DescricaoCNAEF"), QMetaType::QString, 500,
        [this](const ClientDataSet &ds, int l) -> QVariant {
            // among the codes the validity filter leaves visible
            const int r = cdsCNAEF.procura(
                {QStringLiteral("CNAEF_ID"), QStringLiteral("DESMEMBRAMENTO")},
                {ds.valor(l, QStringLiteral("CNAEF_ID")), ds.valor(l, QStringLiteral("DESMEMBRAMENTO"))});
            // A code pair that is absent from cdsCNAEF, or hidden by its year filter, gives an
            // invalid QVariant instead of a description.
            return r < 0 ? QVariant() : cdsCNAEF.valor(r, QStringLiteral("DESCRICAO"));
        },
        QStringLiteral("CNAEF"));
    cdsAtivos.addCampoCalculado(
        QStringLiteral("DescObrigado"), QMetaType::QString, 4,
        [](const ClientDataSet &ds, int l) {
            // Only the exact text "S" gives Sim; any other value, NULL included (it converts to
            // empty text), gives Não.
            return ds.valor(l, QStringLiteral("OBRIGADO")).toString() == u"S" ? QStringLiteral("Sim")
                                                                              : QStringLiteral("Não");
        },
        QStringLiteral("Obrigado"));
}

void TdmPrincipal::registra()
{
    m_abertosNaConexao = {&cdsRegimes,       &cdsCNAEF,        &cdsMunicipios,   &cdsErros,
                          &cdsMunic_Indices, &cdsMunic_Resumo, &cdsMunic_Totais, &cdsMunic_VafA,
                          &cdsMunic_VafB,    &cdsTipos,        &cdsCampos};
    // look-ups first, the sets reading them after; closing walks back, details before their masters
    m_registro = m_abertosNaConexao;
    m_registro << &cdsAtivos;
    m_registro << todos();
    // a look-up read again may name codes differently: the calculated fields reading it start over
    for (ClientDataSet *l : {&cdsRegimes, &cdsCNAEF, &cdsMunicipios, &cdsErros, &cdsTipos}) {
        // Both a look-up's opening and any later change to its data invalidate the calculated
        // fields of every registered set, not only of the sets that read that look-up.
        connect(l, &ClientDataSet::aberto, this, &TdmPrincipal::invalidaCalculados);
        connect(l, &ClientDataSet::dadosMudaram, this, &TdmPrincipal::invalidaCalculados);
    }
}

void TdmPrincipal::invalidaCalculados()
{
    for (ClientDataSet *cds : std::as_const(m_registro))
        cds->invalidaCalculados();
}

void TdmPrincipal::LiberaCursores()
{
    // Every registered cursor and the CNAEF query are released so no statement stays open on a
    // table; HabilitaIndices calls this before it switches indexes.
    for (ClientDataSet *cds : std::as_const(m_registro))
        cds->liberaCursor();
    liberaConsultaCNAEF();
}

void TdmPrincipal::SuspendeRegras(bool suspender)
{
    // Only these three sets have their rules suspended or restored; the others keep theirs.
    for (ClientDataSet *cds : {&cdsDeclaracoes, &cdsAtivos, &cdsDec_VafDetalhes})
        cds->setRegrasSuspensas(suspender);
}

TdmPrincipal::~TdmPrincipal()
{
    // The queries are reset before removeDatabase because Qt expects no query to still be using a
    // connection it removes.
    Desconectar();
    m_sqlQuery.reset();
    m_sqlRel.reset();
    QSqlDatabase::removeDatabase(m_nomeConexao);
}

QSqlDatabase TdmPrincipal::MainConnection() const
{
    // The false argument looks the connection up without opening it, so a closed connection stays
    // closed.
    return QSqlDatabase::database(m_nomeConexao, false);
}

bool TdmPrincipal::conectado() const
{
    // The registry is checked first, so a module that never connected reads as not connected
    // instead of asking Qt for an unknown name.
    return QSqlDatabase::contains(m_nomeConexao) && MainConnection().isOpen();
}

void TdmPrincipal::fatal(const QString &titulo, const QString &texto)
{
    m_ui.aguarde(QString());
    m_ui.erro(titulo, texto);
    // The wait message is cleared before the dialog. ProgramaEncerrado carries no text, because
    // the error has already been shown.
    throw ProgramaEncerrado{};
}

void TdmPrincipal::Inicia()
{
    const Aguarde aguarde(*this, QStringLiteral("Carregando tabelas do sistema... aguarde."));
    Conectar();
    DesligaDetalhesDeclaracao();
    HabilitaIndices(true);
}

void TdmPrincipal::Conectar()
{
    try {
        // A reconnect starts from a closed state and clears the abandoned flag, so HabilitaIndices
        // acts again.
        Desconectar();
        m_abandonada = false;
        EsqueceErroDisco();
        const QString ini = ArquivoIni();
        QString caminho = LeIni(ini, QStringLiteral("ORBEL"), QStringLiteral("Database"));
        // A missing or blank Database entry is written as bd/ORBEL.GDB under the system directory
        // and read back, so later starts find the entry in the ini.
        if (caminho.trimmed().isEmpty()) {
            GravaIni(ini, QStringLiteral("ORBEL"), QStringLiteral("Database"),
                     DiretorioSistema() + QStringLiteral("bd/ORBEL.GDB"));
            caminho = LeIni(ini, QStringLiteral("ORBEL"), QStringLiteral("Database"));
        }
        QSqlDatabase db = QSqlDatabase::contains(m_nomeConexao)
                              ? QSqlDatabase::database(m_nomeConexao, false)
                              : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_nomeConexao);
        // The handle is invalid when Qt cannot load the QIBASE driver.
        if (!db.isValid())
            throw OrbelError(QStringLiteral("O driver do Firebird (QIBASE) não está disponível."));
        // "host:path" goes to a server; a plain path opens the file in-process
        db.setDatabaseName(caminho.trimmed());
        db.setUserName(QString::fromLatin1(Usuario));
        db.setPassword(QString::fromLatin1(Senha));
        if (!db.open()) {
            // the engine's English is for support; the clerk reads what to do
            const QString motor = db.lastError().text();
            const QString frase = explicaFalhaConexao(caminho.trimmed(), motor);
            // Failures explicaFalhaConexao does not recognise show the engine's text. Recognised
            // ones log the engine text for support and show the clerk's sentence.
            if (frase.isEmpty())
                throw OrbelError(motor);
            GravaLogSuporte(QStringLiteral("Erro ao conectar com o banco ") + caminho.trimmed() +
                            QStringLiteral(": ") + motor);
            throw OrbelError(frase);
        }
        AposConectar();
        m_sqlQuery = std::make_unique<QSqlQuery>(db);
        m_sqlRel = std::make_unique<QSqlQuery>(db);
        m_sqlRel->setForwardOnly(true);
    } catch (const std::exception &e) {
        // fatal throws, so the second block runs only after a successful connection.
        fatal(QStringLiteral("Erro ao conectar com o banco"), mensagemDe(e));
    }

    try {
        abreTabelas();
        aplicaAtualizacoesEstrutura();
    } catch (const std::exception &e) {
        QString texto = mensagemDe(e);
        // "Table unknown" means a file opened but lacks the program's tables, so the clerk is
        // pointed at the configured path.
        if (texto.contains(QLatin1String("Table unknown"), Qt::CaseInsensitive))
            texto +=
                QStringLiteral("\r\nO banco de dados %1 não é um banco do ORBEL: faltam as suas tabelas. "
                               "Confira o caminho em [ORBEL] Database no ORBEL.ini.")
                    .arg(MainConnection().databaseName());
        fatal(QStringLiteral("Erro ao abrir tabelas do banco"), texto);
    }
}

void TdmPrincipal::abreTabelas()
{
    const QSqlDatabase db = MainConnection();
    for (ClientDataSet *cds : std::as_const(m_registro)) {
        // Opening follows registry order. CNAEF goes through abreCNAEF to get its year filter, and
        // sets outside m_abertosNaConexao stay closed here.
        if (cds == &cdsCNAEF)
            abreCNAEF();
        else if (m_abertosNaConexao.contains(cds))
            cds->open(db);
    }
}

void TdmPrincipal::abreCNAEF()
{
    cdsCNAEF.close();
    const QString ano = LeParametro(QStringLiteral("ANOEXERCICIO"));
    const int y = StrToInt(ano);
    // only the codes in force on the first day after the base year stay visible
    const QDate dia(y + 1, 1, 1);
    cdsCNAEF.setFiltro([dia](const ClientDataSet &ds, int linha) {
        return ds.valor(linha, QStringLiteral("DATA_INICIO")).toDate() <= dia &&
               ds.valor(linha, QStringLiteral("DATA_FIM")).toDate() >= dia;
    });
    cdsCNAEF.open(MainConnection());
}

void TdmPrincipal::aplicaAtualizacoesEstrutura()
{
    const QSqlDatabase db = MainConnection();
    {
        // Codes 17 and 18 are checked together: finding either one counts as already updated, so
        // both are inserted only when neither exists.
        QSqlQuery q = ExecutaSql(
            db,
            QStringLiteral("SELECT ERRO_CODIGO FROM ERROS WHERE ERRO_CODIGO = '17'  OR ERRO_CODIGO = '18'"));
        const bool existe = q.next();
        q.finish();
        if (!existe) {
            ExecutaSql(db, QStringLiteral("INSERT INTO ERROS (ERRO_CODIGO,ERRO_DESCRICAO) VALUES('17','VAF "
                                          "ano atual igual a VAF ano anterior')"));
            ExecutaSql(db, QStringLiteral("INSERT INTO ERROS (ERRO_CODIGO,ERRO_DESCRICAO) "
                                          "VALUES('18','Declaração processada com erro')"));
            m_ui.informa(kTituloReiniciar, kAtualizacao404);
        }
    }
    // Asks the system catalog whether the named table has a DEC_VALIDACAO column; a row found
    // means yes.
    auto temColuna = [&db](const char *tabela) {
        QSqlQuery q = ExecutaSql(
            db, QStringLiteral(
                    "select 1 AS NOVO_CAMPO from RDB$RELATION_FIELDS rf where rf.RDB$RELATION_NAME = '%1' "
                    "and rf.RDB$FIELD_NAME = 'DEC_VALIDACAO'")
                    .arg(QLatin1String(tabela)));
        const bool tem = q.next();
        q.finish();
        return tem;
    };
    // The update moves DEC_VALIDACAO from DECLARACOES to HISTORICO. Each half is tested on its
    // own, so a half-applied update is completed on a later start, and each half that runs shows
    // the restart notice.
    if (!temColuna("HISTORICO")) {
        ExecutaSql(db, QStringLiteral("ALTER TABLE HISTORICO ADD DEC_VALIDACAO varchar(25)"));
        m_ui.informa(kTituloReiniciar, kAtualizacao407);
    }
    if (temColuna("DECLARACOES")) {
        ExecutaSql(db, QStringLiteral("ALTER TABLE DECLARACOES DROP DEC_VALIDACAO"));
        m_ui.informa(kTituloReiniciar, kAtualizacao407);
    }
    ampliaIndicesNavegacao();
}

// Older databases index the taxpayers by municipality and the declarations by IE alone, so the
// browsers' lists wait for a sort of the whole table: those two indexes get the whole sort order.
void TdmPrincipal::ampliaIndicesNavegacao()
{
    const QSqlDatabase db = MainConnection();
    const struct {
        const char *indice, *definicao;
    } indices[] = {{"IDX_ATIVOS_MUNIC_CODIGO", "ATIVOS (MUNIC_CODIGO, IE, NOMECOMER)"},
                   {"DECLARACOES_IE", "DECLARACOES (DEC_IE, DEC_NOME)"}};
    for (const auto &i : indices) {
        QSqlQuery q =
            ExecutaSql(db, QStringLiteral("SELECT COUNT(*) FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = ?"),
                       {QString::fromLatin1(i.indice)});
        // The segment count tells the state: 0 when the index does not exist, 1 for the old
        // single-column form, and more when it already has the whole sort order and is left alone.
        const int segmentos = q.next() ? q.value(0).toInt() : 0;
        q.finish();
        if (segmentos > 1)
            continue;
        try {
            // The old one-column index is dropped first because CREATE INDEX with a name that
            // already exists fails.
            if (segmentos == 1)
                ExecutaSql(db, QStringLiteral("DROP INDEX ") + QLatin1String(i.indice));
            ExecutaSql(db, QStringLiteral("CREATE INDEX %1 ON %2")
                               .arg(QLatin1String(i.indice), QLatin1String(i.definicao)));
        } catch (const std::exception &) {
            // another attachment holds the table: the lists are only slower, the next start tries again
        }
    }
}

void TdmPrincipal::Desconectar()
{
    // Returns at once when not connected, so Conectar and the destructor can call it every time.
    if (!conectado())
        return;
    try {
        // Reverse registry order closes details before their masters, and the sets reading
        // look-ups before the look-ups themselves.
        for (auto it = m_registro.crbegin(); it != m_registro.crend(); ++it)
            (*it)->close();
        liberaConsultaCNAEF();
        if (m_sqlQuery)
            m_sqlQuery->finish();
        if (m_sqlRel)
            m_sqlRel->finish();
        m_sqlQuery.reset();
        m_sqlRel.reset();
        QSqlDatabase db = MainConnection();
        db.close();
    } catch (const std::exception &e) {
        // A failure while closing is shown but not rethrown, so Conectar and the destructor carry
        // on.
        m_ui.erro(QStringLiteral("Erro ao fechar tabelas do banco"), mensagemDe(e));
    }
}

void TdmPrincipal::AbandonaConexao()
{
    // The flag makes HabilitaIndices do nothing until the next Conectar clears it.
    m_abandonada = true;
    Desconectar();
}

QString TdmPrincipal::LeParametro(const QString &chave)
{
    // values are bound, so a key or value holding a quote goes through unchanged
    QSqlQuery q =
        ExecutaSql(MainConnection(), QStringLiteral("SELECT VALOR FROM PARAMETROS WHERE CAMPO=?"), {chave});
    try {
        // No row and no error means the key is not stored, and empty text is returned.
        if (!q.next()) {
            if (q.lastError().isValid())
                throw OrbelError(q.lastError().text());
            return {};
        }
        return q.value(0).toString();
    } catch (const std::exception &e) {
        throw OrbelError::wrap(QStringLiteral("Erro ao ler parâmetros do sistema."), e);
    }
}

void TdmPrincipal::GravaParametro(const QString &chave, const QString &valor)
{
    const QSqlDatabase db = MainConnection();
    bool existe;
    {
        QSqlQuery q = ExecutaSql(db, QStringLiteral("SELECT VALOR FROM PARAMETROS WHERE CAMPO=?"), {chave});
        // Whether a row exists picks UPDATE or INSERT. The select is scoped so its query is gone
        // before the write.
        existe = q.next();
    }
    try {
        if (existe)
            ExecutaSql(db, QStringLiteral("UPDATE PARAMETROS SET VALOR=? WHERE CAMPO=?"), {valor, chave});
        else
            ExecutaSql(db, QStringLiteral("INSERT INTO PARAMETROS (CAMPO,VALOR) VALUES(?,?)"),
                       {chave, valor});
    } catch (const std::exception &e) {
        throw OrbelError::wrap(QStringLiteral("Erro ao gravar parâmetros do sistema."), e);
    }
}

void TdmPrincipal::HabilitaIndices(bool ativar)
{
    // After AbandonaConexao the connection is closed, so nothing is released or switched.
    if (m_abandonada)
        return;
    // a cursor left open on a table makes the server refuse to switch its indexes
    LiberaCursores();
    Aguarde aguarde(*this);
    const QSqlDatabase db = MainConnection();
    if (ativar) {
        aguarde.mostra(QStringLiteral("Habilitando índices... aguarde."));
        m_ui.processaEventos();
        try {
            // switching an active index on again rebuilds it: on a whole state's database that is a
            // second of writing at every start, so only the ones a capture left off are switched
            QSet<QString> inativos;
            {
                QSqlQuery q = ExecutaSql(db, QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES "
                                                            "WHERE RDB$INDEX_INACTIVE = 1"));
                while (q.next())
                    inativos.insert(q.value(0).toString());
            }
            for (const char *indice : kIndices) {
                // An index is switched on only when the catalog lists it as inactive. The
                // configured name is trimmed to match TRIM in the query.
                if (!inativos.contains(QString::fromLatin1(indice).trimmed()))
                    continue;
                ExecutaSql(db, QStringLiteral("ALTER INDEX ") + QLatin1String(indice) +
                                   QStringLiteral("ACTIVE "));
                // Events are processed between statements so the window keeps responding while
                // indexes are rebuilt.
                m_ui.processaEventos();
            }
        } catch (const std::exception &e) {
            // an index left inactive only slows reading; the program goes on
            m_ui.mensagem(QString(), QStringLiteral("Erro: ") + mensagemDe(e), UserInterface::Icone::Nenhum,
                          UserInterface::Ok);
        }
    } else {
        aguarde.mostra(QStringLiteral("Desabilitando índices... aguarde."));
        // Switching off has no catch: a failure goes to the caller, and the indexes already
        // switched off stay off.
        for (const char *indice : kIndices) {
            ExecutaSql(db,
                       QStringLiteral("ALTER INDEX ") + QLatin1String(indice) + QStringLiteral("INACTIVE "));
            m_ui.processaEventos();
        }
    }
}

void TdmPrincipal::MostraAguarde(const QString &texto)
{
    m_ui.aguarde(texto);
}

qint64 TdmPrincipal::TamanhoArquivo(const QString &caminho)
{
    // QFileInfo reports 0 for a file that does not exist.
    return QFileInfo(caminho).size();
}

void TdmPrincipal::AplicaAlteracoes(ClientDataSet &cds)
{
    try {
        cds.applyUpdates(MainConnection());
    } catch (const std::exception &e) {
        // Any failure while applying is raised again as an OrbelError carrying only its message.
        throw OrbelError(mensagemDe(e));
    }
}

void TdmPrincipal::DesligaDetalhesDeclaracao()
{
    const QSqlDatabase db = MainConnection();
    cdsDeclaracoes.close();
    // The group's details lose their master and stay empty, while the always-linked ones keep
    // cdsDeclaracoes as master. The master itself reopens on SelecaoVazia.
    for (ClientDataSet *cds : detalhesDoGrupo()) {
        cds->setMestreParametros(nullptr);
        if (!cds->active())
            cds->open(db); // no rows, but its columns are known
    }
    for (ClientDataSet *cds : detalhesSempreLigados()) {
        cds->setMestreParametros(&cdsDeclaracoes);
        if (!cds->active())
            cds->open(db);
    }
    // cdsDeclaracoes was closed above, so its command text can change before it reopens.
    cdsDeclaracoes.setCommandText(SelecaoVazia);
    cdsDeclaracoes.open(db);
}

void TdmPrincipal::LigaDetalhesDeclaracao()
{
    const QSqlDatabase db = MainConnection();
    cdsDeclaracoes.close();
    for (ClientDataSet *cds : detalhesDoGrupo() + detalhesSempreLigados()) {
        // cdsHist_Erros alone follows cdsDec_Historico, making a three-level chain; every other
        // detail follows cdsDeclaracoes.
        cds->setMestreParametros(cds == &cdsHist_Erros ? &cdsDec_Historico : &cdsDeclaracoes);
        if (!cds->active())
            cds->open(db);
    }
    // The master opens last, after every detail has its master set.
    cdsDeclaracoes.open(db);
}
