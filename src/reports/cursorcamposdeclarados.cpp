/*
 * Wraps a report cursor so it shows only a declared field list. The constructor resolves each
 * declared name to a base column once. The readers map a field position to that column and convert
 * the value to the declared type. Moving through the rows is passed straight to the base cursor.
 */
#include "reports/cursorcamposdeclarados.h"

#include "shell/orbelerror.h"

namespace
{
QVariant comoDeclarado(const QVariant &v, CampoDeclarado::Tipo tipo)
{
    // A null stays null whatever the type, so an empty cell never becomes an empty string or 0.
    if (v.isNull())
        return v;
    switch (tipo) {
    case CampoDeclarado::Texto:
        return v.typeId() == QMetaType::QString ? v : QVariant(v.toString());
    case CampoDeclarado::Data:
        // A timestamp read for a Data field keeps only its date; any other type passes unchanged.
        return v.typeId() == QMetaType::QDateTime ? QVariant(v.toDateTime().date()) : v;
    case CampoDeclarado::Hora:
        return v.typeId() == QMetaType::QDateTime ? QVariant(v.toDateTime().time()) : v;
    case CampoDeclarado::Real:
    case CampoDeclarado::Fixo:
        // Real and Fixo both come out as double.
        return v.typeId() == QMetaType::Double ? v : QVariant(v.toDouble());
    }
    return v;
}
} // namespace

CursorCamposDeclarados::CursorCamposDeclarados(CursorRelatorio &base, QVector<CampoDeclarado> campos)
    : m_base(base), m_campos(std::move(campos))
{
    for (const CampoDeclarado &c : m_campos) {
        // Resolved at construction, so an unknown field fails before any row is read.
        const int i = base.indice(c.nome);
        if (i < 0)
            throw OrbelError(QStringLiteral("cdsRel: Campo '%1' não encontrado.").arg(c.nome));
        m_indices << i;
    }
}

QStringList CursorCamposDeclarados::campos() const
{
    QStringList r;
    for (const CampoDeclarado &c : m_campos)
        r << c.nome;
    return r;
}

QVariant CursorCamposDeclarados::valor(int campo) const
{
    // A position outside the declared list yields a null QVariant without reading the base.
    if (campo < 0 || campo >= m_campos.size())
        return {};
    return comoDeclarado(m_base.valor(m_indices[campo]), m_campos[campo].tipo);
}

QVariant CursorCamposDeclarados::valorSeguinte(int campo) const
{
    if (campo < 0 || campo >= m_campos.size())
        return {};
    return comoDeclarado(m_base.valorSeguinte(m_indices[campo]), m_campos[campo].tipo);
}
