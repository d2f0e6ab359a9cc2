#pragma once
// The modal dialogs of the framing-plan window over their Qt-free controllers: the grid
// insertion / deletion dialog "AddGridFrm", the name of a picked grid line "AddGrid2Frm", the
// bend offset "gBendForm", the storey copy "FlrCpyFrm" and the underlay file "jwwOpen". Each
// lays itself out from its controller (twips) and calls the controller's Ok or Cancel; the
// controls carry the controller's names ("Text2_0", "Check1_3", "OK_Button", ...).
#include <QDialog>

class QLineEdit;

namespace ui::planedit {

class AddGridForm;
class AddGrid2Form;
class BendForm;
class StoreyCopyForm;
class JwwOpenForm;

class AddGridDialog : public QDialog {
  public:
    AddGridDialog(AddGridForm& form, QWidget* parent);

  private:
    AddGridForm& form_;
};

class AddGrid2Dialog : public QDialog {
  public:
    AddGrid2Dialog(AddGrid2Form& form, QWidget* parent);
};

class BendDialog : public QDialog {
  public:
    BendDialog(BendForm& form, QWidget* parent);
};

class StoreyCopyDialog : public QDialog {
  public:
    StoreyCopyDialog(StoreyCopyForm& form, QWidget* parent);
};

class JwwOpenDialog : public QDialog {
  public:
    JwwOpenDialog(JwwOpenForm& form, QWidget* parent);
};

}  // namespace ui::planedit
