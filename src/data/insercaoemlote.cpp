/*
 * Writes many rows quickly through Firebird's native API on the attachment that Qt's driver has
 * already opened. TransacaoEmLote starts its own transaction on that attachment: each row written
 * is counted, a commit-retaining runs every linhasPorLote rows, conclui commits for good, and
 * desfaz or the destructor rolls back. InsercaoEmLote prepares one statement in that transaction,
 * with :NAME parameters rewritten as positions, and binds each value through buffers held in Impl.
 * The caller sets the values (after limpa or zera), then calls executa; for a statement that
 * returns columns, proxima and texto read the rows as text.
 */
#include "data/insercaoemlote.h"

#include "data/errodisco.h"
#include "data/fbconexao.h"

#include "shell/indicedenomes.h"
#include "shell/orbelerror.h"
#include "shell/win1252.h"

#include <QSqlDriver>
#include <QVariant>
#include <ibase.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{

// In a status vector the first slot is 1 and the second holds the error code, which is zero when
// the call succeeded.
bool falhou(const ISC_STATUS *s)
{
    return s[0] == 1 && s[1] != 0;
}

// Compared with the low byte of a text parameter's sqlsubtype, where the character set is kept.
constexpr short kWin1252 = 53;

} // namespace

TransacaoEmLote::TransacaoEmLote(const QSqlDatabase &db, int linhasPorLote) : m_porLote(linhasPorLote)
{
    // A handle that is missing, not a number or zero means no open Firebird attachment, and the
    // constructor throws.
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    // Qt's Firebird driver hands out the attachment handle itself
    if (!h.isValid() || !h.canConvert<uint>() || h.toUInt() == 0)
        throw OrbelError(QStringLiteral("A conexão não é uma conexão Firebird aberta."));
    m_dbHandle = h.toUInt();
    // The native calls take a pointer to the handle, so m_db points at the member copy, which
    // lives as long as the object.
    m_db = &m_dbHandle;
    ISC_STATUS_ARRAY status;
    // Write access, read committed with record versions, waiting on lock conflicts, and no
    // automatic undo log.
    static const char tpb[] = {isc_tpb_version3,    isc_tpb_write, isc_tpb_read_committed,
                               isc_tpb_rec_version, isc_tpb_wait,  isc_tpb_no_auto_undo};
    isc_tr_handle tr = 0;
    isc_start_transaction(status, &tr, 1, static_cast<isc_db_handle *>(m_db), short(sizeof tpb), tpb);
    if (falhou(status))
        LancaErroFirebird(status);
    m_tr = tr;
}

// After conclui m_tr is zero, so only an unfinished transaction is rolled back.
TransacaoEmLote::~TransacaoEmLote()
{
    desfaz();
}

// Example with m_porLote = 500: the 500th row commits and the batch count starts again from zero.
// With 0 or less, nothing is committed before conclui.
void TransacaoEmLote::linhaGravada()
{
    ++m_linhas;
    if (m_porLote > 0 && ++m_noLote >= m_porLote)
        confirma();
}

// Commit-retaining keeps the same transaction handle open, so the InsercaoEmLote statements
// prepared in it stay usable.
void TransacaoEmLote::confirma()
{
    m_noLote = 0;
    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = m_tr;
    // retaining keeps the prepared statements usable for the next batch
    isc_commit_retaining(status, &tr);
    if (falhou(status))
        LancaErroFirebird(status);
}

// A second call throws because m_tr is already zero.
void TransacaoEmLote::conclui()
{
    if (!m_tr)
        throw OrbelError(QStringLiteral("A transação já foi encerrada."));
    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = m_tr;
    isc_commit_transaction(status, &tr);
    if (falhou(status)) {
        // rolled back once the error was read from the status (a rollback overwrites it)
        struct Desfaz {
            TransacaoEmLote &t;
            ~Desfaz() { t.desfaz(); }
        } desfazAoSair{*this};
        // LancaErroFirebird builds the message from the status first; the guard's rollback runs
        // only while the exception unwinds, so it cannot overwrite the text.
        LancaErroFirebird(status);
    }
    // Zero marks the transaction as ended for desfaz and the destructor.
    m_tr = 0;
}

// Can be called more than once; only the first call reaches the engine.
void TransacaoEmLote::desfaz()
{
    if (!m_tr)
        return;
    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = m_tr;
    isc_rollback_transaction(status, &tr);
    // a rollback that fails leaves the transaction uncommitted: the engine undoes it when the
    // attachment ends, so there is nothing more to do here
    m_tr = 0;
}

// Each XSQLVAR's sqldata points into these vectors, which are sized once in the constructor and
// never resized after, and every setter points sqldata again after writing.
struct InsercaoEmLote::Impl {
    isc_stmt_handle stmt = 0;
    XSQLDA *entrada = nullptr;
    XSQLDA *saida = nullptr; // columns of a SELECT, all read as text
    std::vector<QByteArray> colunas;
    std::vector<short> nulosSaida;
    bool cursorAberto = false;
    std::vector<QByteArray> buffers;           // texts
    std::vector<std::array<char, 8>> binarios; // numbers, dates and times, in the engine's own form
    std::vector<short> nulos;
    // a WIN1252 text column's value in the column's own shape (length, then the bytes, room for
    // the longest): the statement's input keeps one layout from row to row, whatever the length
    std::vector<QByteArray> variaveis;
    // The type, scale and subtype the server described for each parameter, kept because binding a
    // value overwrites those XSQLVAR fields.
    std::vector<short> tipoOriginal;
    std::vector<short> escalaOriginal;
    std::vector<short> conjuntoOriginal;
    IndiceDeNomes nomes;
    std::vector<int> posicaoDoNome; // by the name's number in `nomes`
    // Every parameter at its type's zero, worked out once: a row that sets a few columns of a wide
    // table starts from it with a copy, not by converting each zero again.
    struct Zero {
        short tipo, subtipo, tamanho;
        enum Onde : char { Vazio, Variavel, Binario } onde;
        std::array<char, 8> dados;
    };
    std::vector<Zero> zeros;
    // Where an empty text points, so sqldata is never null for a value that is not NULL.
    char vazio[1] = {0};

    // The statement is dropped before its descriptors are freed.
    ~Impl()
    {
        if (stmt) {
            ISC_STATUS_ARRAY status;
            isc_dsql_free_statement(status, &stmt, DSQL_drop);
        }
        free(entrada);
        free(saida);
    }
};

InsercaoEmLote::InsercaoEmLote(TransacaoEmLote &transacao, const QString &sql)
    : d(std::make_unique<Impl>()), m_transacao(transacao)
{
    // named parameters become positions, keeping the names
    QString texto;
    texto.reserve(sql.size());
    int posicao = 0;
    bool aspas = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // A quote toggles the in-literal state, so ":" and "?" inside a literal stay text. A
        // doubled quote toggles twice and leaves the state as it was.
        if (c == u'\'')
            aspas = !aspas;
        if (!aspas && c == u':' && i + 1 < sql.size() && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            qsizetype j = i + 1;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            const QString nome = sql.mid(i + 1, j - i - 1).toUpper();
            if (d->nomes.indice(nome) < 0) { // a name given twice binds its first position
                d->nomes.insere(nome);
                d->posicaoDoNome.push_back(posicao);
            }
            ++posicao;
            texto += u'?';
            // j - 1 so that the loop's ++i lands on the first character after the name.
            i = j - 1;
            continue;
        }
        // Plain "?" markers are counted too, so names that come after them get the right
        // positions.
        if (!aspas && c == u'?')
            ++posicao;
        texto += c;
    }

    ISC_STATUS_ARRAY status;
    auto *db = static_cast<isc_db_handle *>(transacao.bancoNativo());
    auto *tr = static_cast<isc_tr_handle *>(transacao.transacaoNativa());
    isc_dsql_allocate_statement(status, db, &d->stmt);
    if (falhou(status))
        LancaErroFirebird(status);
    const QByteArray bytes = texto.toUtf8();
    isc_dsql_prepare(status, tr, &d->stmt, 0, bytes.constData(), SQL_DIALECT_V6, nullptr);
    // A disk failure goes through LancaErroFirebird as ErroDisco; any other error carries the
    // first 300 characters of the statement as written, with its names.
    if (falhou(status)) {
        if (EhErroDisco(status))
            LancaErroFirebird(status);
        throw OrbelError(TextoErroFirebird(status) + QStringLiteral("\r\n") + sql.left(300));
    }

    // Described first with room for one parameter; when sqld reports more, for example 5, the area
    // is allocated again at that size and described again.
    int n = 1;
    d->entrada = static_cast<XSQLDA *>(calloc(1, XSQLDA_LENGTH(n)));
    d->entrada->version = SQLDA_VERSION1;
    d->entrada->sqln = short(n);
    isc_dsql_describe_bind(status, &d->stmt, SQL_DIALECT_V6, d->entrada);
    if (falhou(status))
        LancaErroFirebird(status);
    if (d->entrada->sqld > d->entrada->sqln) {
        n = d->entrada->sqld;
        free(d->entrada);
        d->entrada = static_cast<XSQLDA *>(calloc(1, XSQLDA_LENGTH(n)));
        d->entrada->version = SQLDA_VERSION1;
        d->entrada->sqln = short(n);
        isc_dsql_describe_bind(status, &d->stmt, SQL_DIALECT_V6, d->entrada);
        if (falhou(status))
            LancaErroFirebird(status);
    }
    preparaSaida();
    const int total = d->entrada->sqld;
    d->buffers.resize(total);
    d->binarios.resize(total);
    d->nulos.assign(total, -1);
    d->tipoOriginal.resize(total);
    d->escalaOriginal.resize(total);
    d->conjuntoOriginal.resize(total);
    d->variaveis.resize(total);
    // Every parameter starts NULL, bound as text of length 0. WIN1252 text columns up to 32765
    // bytes also get a buffer of the column's size plus 2 for the length prefix.
    for (int i = 0; i < total; ++i) {
        XSQLVAR &v = d->entrada->sqlvar[i];
        d->tipoOriginal[i] = short(v.sqltype & ~1);
        d->escalaOriginal[i] = v.sqlscale;
        d->conjuntoOriginal[i] = short(v.sqlsubtype);
        const bool texto = d->tipoOriginal[i] == SQL_TEXT || d->tipoOriginal[i] == SQL_VARYING;
        if (texto && (v.sqlsubtype & 0xFF) == kWin1252 && v.sqllen > 0 && v.sqllen <= 32765)
            d->variaveis[i].resize(v.sqllen + 2);
        d->buffers[i].reserve(64);
        v.sqlind = &d->nulos[i];
        v.sqltype = SQL_TEXT | 1;
        v.sqlsubtype = 0;
        v.sqllen = 0;
        v.sqldata = d->buffers[i].data();
    }
}

InsercaoEmLote::~InsercaoEmLote() = default;

int InsercaoEmLote::indice(const QString &nome) const
{
    // The exact name is tried first, then its upper-case form, since the names were stored upper
    // case; -1 when neither is found.
    int n = d->nomes.indice(nome); // callers mostly give the name as declared
    if (n < 0)
        n = d->nomes.indice(nome.toUpper());
    return n < 0 ? -1 : d->posicaoDoNome[size_t(n)];
}

int InsercaoEmLote::exige(const QString &nome) const
{
    const int i = indice(nome);
    if (i < 0)
        throw OrbelError(QStringLiteral("Parâmetro %1 não encontrado").arg(nome));
    return i;
}

int InsercaoEmLote::parametros() const
{
    return d->entrada ? d->entrada->sqld : 0;
}

// at() throws std::out_of_range for a number outside the parameters.
void InsercaoEmLote::setNulo(int i)
{
    d->nulos.at(i) = -1;
}

// Only the NULL flags change: the old values stay in the buffers, but the engine ignores them.
void InsercaoEmLote::limpa()
{
    std::fill(d->nulos.begin(), d->nulos.end(), short(-1));
}

// An empty text is stored as NULL, never as ''.
void InsercaoEmLote::setTextoOuNulo(int i, const QString &valor)
{
    if (valor.isEmpty())
        setNulo(i);
    else
        setTexto(i, valor);
}

// Example for a WIN1252 VARCHAR(10): the buffer in variaveis holds 12 bytes, and "ABC" goes in as
// length 3 and its 3 bytes, with sqllen fixed at 10. A text longer than 10 bytes, or one for a
// column without such a buffer, goes as SQL_TEXT of its own length, capped at 32767 bytes.
void InsercaoEmLote::setTexto(int i, const QString &valor)
{
    XSQLVAR &v = d->entrada->sqlvar[i];
    QByteArray &b = d->buffers.at(i);
    // text columns of the database are WIN1252; the server converts what it is given
    const bool win = d->tipoOriginal[i] == SQL_TEXT || d->tipoOriginal[i] == SQL_VARYING
                         ? (d->conjuntoOriginal[i] & 0xFF) == kWin1252
                         : false;
    if (win) {
        Win1252::encodeInto(valor, b);
        QByteArray &c = d->variaveis[size_t(i)];
        // a longer text goes as it is, for the server to refuse or trim as it always did
        if (!c.isEmpty() && b.size() <= c.size() - 2) {
            const short n = short(b.size());
            std::memcpy(c.data(), &n, sizeof n);
            std::memcpy(c.data() + sizeof n, b.constData(), size_t(n));
            v.sqltype = SQL_VARYING | 1;
            v.sqlsubtype = kWin1252;
            v.sqllen = short(c.size() - 2);
            v.sqldata = c.data();
            d->nulos[i] = 0;
            return;
        }
    } else {
        b = valor.toUtf8();
    }
    v.sqltype = SQL_TEXT | 1;
    v.sqlsubtype = win ? kWin1252 : 4; // 4 = UTF8
    v.sqllen = short(std::min<qsizetype>(b.size(), 32767));
    v.sqldata = b.isEmpty() ? d->vazio : b.data();
    d->nulos[i] = 0;
}

// tamanho must be at most 8, the size of each slot in binarios. The scale is reset because the
// value is sent unscaled.
void InsercaoEmLote::poeBinario(int i, short tipo, const void *dados, int tamanho)
{
    XSQLVAR &v = d->entrada->sqlvar[i];
    char *b = d->binarios.at(size_t(i)).data(); // allocated with the statement
    std::memcpy(b, dados, size_t(tamanho));
    v.sqltype = short(tipo | 1);
    v.sqlsubtype = 0;
    v.sqlscale = 0;
    v.sqllen = short(tamanho);
    v.sqldata = b;
    d->nulos[i] = 0;
}

// A whole number goes in its whole-number column's own type: the engine copies it rather than
// converting it, and stores the same number. Anything else (a fraction, a scaled column, a number
// out of the column's range) goes as it did, for the engine to convert or refuse.
bool InsercaoEmLote::poeInteiroNaColuna(int i, qint64 valor)
{
    if (d->escalaOriginal[size_t(i)] != 0)
        return false;
    auto poe = [&](auto x, short tipo) {
        poeBinario(i, tipo, &x, sizeof x);
        return true;
    };
    // Example: 40000 for a SQL_SHORT column fails the range check, so false is returned and the
    // caller sends the value in another type.
    auto cabe = [valor](auto minimo, auto maximo) { return valor >= minimo && valor <= maximo; };
    using Long = std::numeric_limits<ISC_LONG>;
    using Short = std::numeric_limits<ISC_SHORT>;
    switch (d->tipoOriginal[size_t(i)]) {
    case SQL_INT64:
        return poe(ISC_INT64(valor), SQL_INT64);
    case SQL_LONG:
        return cabe(Long::min(), Long::max()) && poe(ISC_LONG(valor), SQL_LONG);
    case SQL_SHORT:
        return cabe(Short::min(), Short::max()) && poe(ISC_SHORT(valor), SQL_SHORT);
    default:
        return false;
    }
}

namespace
{
constexpr double kInteirosExatos = 9007199254740992.0; // 2^53: every whole double up to it is exact
} // namespace

// Example: 3.0 for an INTEGER column goes as SQL_LONG 3. A value of 3.5, a scaled column or a
// value beyond 2^53 goes as SQL_DOUBLE.
void InsercaoEmLote::setDouble(int i, double valor)
{
    if (std::trunc(valor) == valor && std::abs(valor) <= kInteirosExatos &&
        poeInteiroNaColuna(i, qint64(valor)))
        return;
    poeBinario(i, SQL_DOUBLE, &valor, sizeof valor);
}

// Order of tries: the column's own integer type, then a double for a DOUBLE column while the value
// is within ±2^53 (where doubles are exact), and otherwise INT64 for the engine to convert.
void InsercaoEmLote::setInteiro(int i, qint64 valor)
{
    if (poeInteiroNaColuna(i, valor))
        return;
    if (d->tipoOriginal[size_t(i)] == SQL_DOUBLE && valor >= -(qint64(1) << 53) &&
        valor <= (qint64(1) << 53)) {
        const double x = double(valor);
        poeBinario(i, SQL_DOUBLE, &x, sizeof x);
        return;
    }
    const ISC_INT64 x = valor;
    poeBinario(i, SQL_INT64, &x, sizeof x);
}

void InsercaoEmLote::setData(int i, const QDate &valor)
{
    // An invalid date is sent as NULL, as is an invalid time in setHora.
    if (!valor.isValid()) {
        setNulo(i);
        return;
    }
    const ISC_DATE x = ISC_DATE(QDate(1858, 11, 17).daysTo(valor)); // the engine counts days from 17/11/1858
    poeBinario(i, SQL_TYPE_DATE, &x, sizeof x);
}

void InsercaoEmLote::setHora(int i, const QTime &valor)
{
    if (!valor.isValid()) {
        setNulo(i);
        return;
    }
    // Example: 01:00:00 is 3600000 ms, which becomes 36000000.
    const ISC_TIME x = ISC_TIME(valor.msecsSinceStartOfDay()) * 10; // in ten-thousandths of a second
    poeBinario(i, SQL_TYPE_TIME, &x, sizeof x);
}

// The first call sets each parameter to its type's zero through the setters and records the
// result, and later calls copy from that record. The record is kept only when every value fits in
// 8 bytes, so a statement with a timestamp parameter converts its zeros on every call.
void InsercaoEmLote::zera()
{
    if (!d->zeros.empty()) {
        for (size_t i = 0; i < d->zeros.size(); ++i) {
            const Impl::Zero &z = d->zeros[i];
            XSQLVAR &v = d->entrada->sqlvar[i];
            v.sqltype = z.tipo;
            v.sqlsubtype = z.subtipo;
            v.sqlscale = 0;
            v.sqllen = z.tamanho;
            switch (z.onde) {
            case Impl::Zero::Vazio:
                v.sqldata = d->vazio;
                break;
            case Impl::Zero::Variavel:
                v.sqldata = d->variaveis[i].data();
                std::memset(v.sqldata, 0, 2); // empty text
                break;
            case Impl::Zero::Binario:
                d->binarios[i] = z.dados;
                v.sqldata = d->binarios[i].data();
                break;
            }
            // Every parameter is left set, none NULL.
            d->nulos[i] = 0;
        }
        return;
    }
    for (int i = 0; i < parametros(); ++i) {
        switch (d->tipoOriginal[i]) {
        case SQL_TEXT:
        case SQL_VARYING:
            setTexto(i, QString());
            break;
        case SQL_TYPE_DATE:
            setData(i, QDate(1899, 12, 30));
            break;
        case SQL_TYPE_TIME:
            setHora(i, QTime(0, 0));
            break;
        case SQL_TIMESTAMP:
            setTexto(i, QStringLiteral("30.12.1899 00:00:00"));
            break;
        // A numeric parameter gets setDouble(0), which for an integer column is bound as an
        // integer 0.
        default:
            setDouble(i, 0);
            break;
        }
    }
    std::vector<Impl::Zero> zeros(static_cast<size_t>(parametros()));
    for (int i = 0; i < parametros(); ++i) {
        const XSQLVAR &v = d->entrada->sqlvar[i];
        Impl::Zero &z = zeros[size_t(i)];
        z.tipo = v.sqltype;
        z.subtipo = v.sqlsubtype;
        z.tamanho = v.sqllen;
        z.dados = {};
        z.onde = Impl::Zero::Binario;
        // A value placed in its WIN1252 buffer is recorded by where it lives, because that
        // buffer's contents change from row to row.
        if (v.sqldata == d->variaveis[size_t(i)].constData())
            z.onde = Impl::Zero::Variavel;
        else if (v.sqllen == 0)
            z.onde = Impl::Zero::Vazio;
        else if (v.sqllen <= short(sizeof z.dados))
            std::memcpy(z.dados.data(), v.sqldata, size_t(v.sqllen));
        else
            return; // too long to keep (a timestamp's text): every call converts its zeros again
    }
    d->zeros = std::move(zeros);
}

void InsercaoEmLote::setValor(int i, const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull()) {
        setNulo(i);
        return;
    }
    switch (valor.typeId()) {
    case QMetaType::QString:
        setTexto(i, valor.toString());
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
        setInteiro(i, valor.toLongLong());
        break;
    case QMetaType::QDate:
        setData(i, valor.toDate());
        break;
    case QMetaType::QTime:
        setHora(i, valor.toTime());
        break;
    default:
        setDouble(i, valor.toDouble());
        break;
    }
}

// A statement with no result columns leaves saida null, which executa takes to mean a row was
// written. Every result column is read back as variable text: a text column at its own length (at
// least 1), anything else in 64 bytes, each plus 2 for the length prefix.
void InsercaoEmLote::preparaSaida()
{
    ISC_STATUS_ARRAY status;
    d->saida = static_cast<XSQLDA *>(calloc(1, XSQLDA_LENGTH(1)));
    d->saida->version = SQLDA_VERSION1;
    d->saida->sqln = 1;
    isc_dsql_describe(status, &d->stmt, SQL_DIALECT_V6, d->saida);
    if (falhou(status))
        LancaErroFirebird(status);
    const int n = d->saida->sqld;
    if (n == 0) {
        free(d->saida);
        d->saida = nullptr;
        return;
    }
    if (n > 1) {
        free(d->saida);
        d->saida = static_cast<XSQLDA *>(calloc(1, XSQLDA_LENGTH(n)));
        d->saida->version = SQLDA_VERSION1;
        d->saida->sqln = short(n);
        isc_dsql_describe(status, &d->stmt, SQL_DIALECT_V6, d->saida);
        if (falhou(status))
            LancaErroFirebird(status);
    }
    d->colunas.resize(n);
    d->nulosSaida.assign(n, 0);
    for (int i = 0; i < n; ++i) {
        XSQLVAR &v = d->saida->sqlvar[i];
        const bool texto = (v.sqltype & ~1) == SQL_TEXT || (v.sqltype & ~1) == SQL_VARYING;
        // the server writes every column as text: numbers in its own form, text in the
        // attachment's character set
        const short tamanho = short(texto ? std::max<int>(v.sqllen, 1) : 64);
        d->colunas[i].resize(tamanho + 2);
        v.sqltype = SQL_VARYING | 1;
        v.sqllen = tamanho;
        v.sqldata = d->colunas[i].data();
        v.sqlind = &d->nulosSaida[i];
    }
}

void InsercaoEmLote::executa()
{
    ISC_STATUS_ARRAY status;
    auto *tr = static_cast<isc_tr_handle *>(m_transacao.transacaoNativa());
    // The previous execution's cursor is closed first, because a statement's cursor cannot be open
    // while it runs again.
    if (d->cursorAberto) {
        isc_dsql_free_statement(status, &d->stmt, DSQL_close);
        d->cursorAberto = false;
    }
    isc_dsql_execute(status, tr, &d->stmt, SQL_DIALECT_V6, d->entrada);
    if (falhou(status))
        LancaErroFirebird(status);
    // Only statements without result columns count toward the batch commit.
    if (d->saida)
        d->cursorAberto = true;
    else
        m_transacao.linhaGravada();
}

bool InsercaoEmLote::proxima()
{
    if (!d->cursorAberto)
        return false;
    ISC_STATUS_ARRAY status;
    const ISC_STATUS r = isc_dsql_fetch(status, &d->stmt, SQL_DIALECT_V6, d->saida);
    // 100 means no more rows; the cursor is then closed, so later calls return false without
    // asking the server.
    if (r == 100) {
        isc_dsql_free_statement(status, &d->stmt, DSQL_close);
        d->cursorAberto = false;
        return false;
    }
    if (falhou(status))
        LancaErroFirebird(status);
    return true;
}

QString InsercaoEmLote::texto(int coluna) const
{
    // Empty for a column number outside the result, for NULL and for a statement without results.
    if (!d->saida || coluna < 0 || coluna >= d->saida->sqld || d->nulosSaida[coluna] < 0)
        return {};
    const QByteArray &b = d->colunas[size_t(coluna)];
    short tamanho;
    // The first two bytes hold the length; trimmed() also removes the trailing blanks of CHAR
    // columns.
    std::memcpy(&tamanho, b.constData(), sizeof tamanho);
    // Qt's attachment talks UTF-8
    return QString::fromUtf8(b.constData() + sizeof tamanho, tamanho).trimmed();
}
