#pragma once

#include "Vesk/UI/SubjectTree/SubjectTreeService/SubjectTreeData.h"

#include <QAbstractTableModel>
#include <QMap>
#include <QPair>
#include <QVector>

#include <memory>

namespace Vesk::UI::SubjectTree {

// Roles of the address rows besides IdRole (the row's node id).
enum SubjectAddressRole
{
    TreePathRole = 1279, // the titles from below the root down to the row's node, joined by " / "
    AllowedRole = 1283,  // bool: the book may be opened at the address
};

// The places in books of a chosen node, one HTML fragment a row for a lazy
// text view. A click on a row's header sends "openBook,<series>,<volume>,
// <section>,<page>,<offset>,<length>"; a row whose book may not be opened
// sends "ForbiddenBook,<address id>,..." and shows only the start of its
// passage. Rows are built on first request and kept.
class VESK_EXPORT SubjectAddressModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit SubjectAddressModel(QObject* parent = nullptr);
    ~SubjectAddressModel() override;

    // Shows the rows of the subject tree, respectively of the tree of
    // well-known people; the other list is kept but not shown.
    void setData(QVector<std::shared_ptr<SubjectTreeAddressRelation>> rows);
    void setData(QVector<std::shared_ptr<MashahirTreeAddressRelation>> rows);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The address of a row; empty for an index outside the rows or an
    // address the file does not have.
    std::shared_ptr<SubjectAddress> getAddress(const QModelIndex& index) const;
    // The whole passage of an address already shown, with local digits;
    // empty for one not yet fetched.
    QString getFullTextOfForbiddenBook(int addressId) const;
    // Makes the rows again, in the interface's language, when next shown.
    void retranslate();

private:
    bool isValidRow(const QModelIndex& index) const;
    QPair<int, int> rowAt(int row) const; // (node id, address id)
    std::shared_ptr<SubjectAddress> address(int id) const;
    QString html(int nodeId, int addressId) const;
    QString treePath(int nodeId) const;

    QVector<std::shared_ptr<SubjectTreeAddressRelation>> subjectRows;
    QVector<std::shared_ptr<MashahirTreeAddressRelation>> mashahirRows;
    QString rowTemplate;
    mutable QMap<int, std::shared_ptr<SubjectAddress>> addressCache;
    mutable QMap<QPair<int, int>, QString> rowCache;
    bool showsSubjects = true;
};

} // namespace Vesk::UI::SubjectTree
