/****************************************************************************
** Meta object code from reading C++ file 'toolbox.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../../../src/app/toolbox.h"
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'toolbox.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Registers CToolButton, a QToolButton, and CToolbox, a QToolBar, with Qt's meta-object system,
// each with the single signal toolChosen(int). Each class gets its own string table, integer table
// and staticMetaObject. Emitting toolChosen passes the int's address to QMetaObject::activate at
// local index 0. Indexed calls come back through qt_metacall, which lets the Qt base class consume
// its indices before qt_static_metacall handles index 0. The two halves differ only in class name
// and base, so their string offsets differ by the length of the name.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
// Four strings are stored: the class name, the signal name, an empty string used as the signal's
// tag, and the parameter name tool. This gives eight offset/length entries.
struct qt_meta_stringdata_plinthora__CToolButton_t {
    uint offsetsAndSizes[8];
    char stringdata0[23];
    char stringdata1[11];
    char stringdata2[1];
    char stringdata3[5];
};
// The 8-entry array takes 32 bytes with four-byte uints, so toolChosen's stored offset is 32 + 23
// = 55, with length 10.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_plinthora__CToolButton_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_plinthora__CToolButton_t qt_meta_stringdata_plinthora__CToolButton = {
    {
        QT_MOC_LITERAL(0, 22),  // "plinthora::CToolButton"
        QT_MOC_LITERAL(23, 10),  // "toolChosen"
        QT_MOC_LITERAL(34, 0),  // ""
        QT_MOC_LITERAL(35, 4)   // "tool"
    },
    "plinthora::CToolButton",
    "toolChosen",
    "",
    "tool"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// A single signal row begins at index 14: string 1 (toolChosen), one argument, parameters starting
// at 20, which read Void, Int and name string 3. Its last column, 1, skips the class entry of the
// type list to reach void and int.
Q_CONSTINIT static const uint qt_meta_data_plinthora__CToolButton[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
       1,   14, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       1,       // signalCount

 // signals: name, argc, parameters, tag, flags, initial metatype offsets
       1,    1,   20,    2, 0x06,    1 /* Public */,

 // signals: parameters
    QMetaType::Void, QMetaType::Int,    3,

       0        // eod
};

// QToolButton is the superclass link, so name lookups and casts that miss here continue in
// QToolButton.
Q_CONSTINIT const QMetaObject plinthora::CToolButton::staticMetaObject = { {
    QMetaObject::SuperData::link<QToolButton::staticMetaObject>(),
    qt_meta_stringdata_plinthora__CToolButton.offsetsAndSizes,
    qt_meta_data_plinthora__CToolButton,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_plinthora__CToolButton_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<CToolButton, std::true_type>,
        // method 'toolChosen'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>
    >,
    nullptr
} };

// Index 0 is the only signal. Invoking it unpacks the int from _a[1], and an IndexOfMethod query
// matching &CToolButton::toolChosen answers 0.
void plinthora::CToolButton::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        auto *_t = static_cast<CToolButton *>(_o);
        (void)_t;
        switch (_id) {
        case 0: _t->toolChosen((*reinterpret_cast< std::add_pointer_t<int>>(_a[1]))); break;
        default: ;
        }
    } else if (_c == QMetaObject::IndexOfMethod) {
        int *result = reinterpret_cast<int *>(_a[0]);
        {
            using _t = void (CToolButton::*)(int );
            if (_t _q_method = &CToolButton::toolChosen; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 0;
                return;
            }
        }
    }
}

const QMetaObject *plinthora::CToolButton::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

// Only this class's own name is answered here; any other name, including a base class's, is passed
// to QToolButton.
void *plinthora::CToolButton::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_plinthora__CToolButton.stringdata0))
        return static_cast<void*>(this);
    return QToolButton::qt_metacast(_clname);
}

// Once QToolButton has taken its indices, 0 means toolChosen, and any higher index is returned
// reduced by 1 for a subclass.
int plinthora::CToolButton::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    _id = QToolButton::qt_metacall(_c, _id, _a);
    if (_id < 0)
        return _id;
    if (_c == QMetaObject::InvokeMetaMethod) {
        if (_id < 1)
            qt_static_metacall(this, _c, _id, _a);
        _id -= 1;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        if (_id < 1)
            *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType();
        _id -= 1;
    }
    return _id;
}

// SIGNAL 0
void plinthora::CToolButton::toolChosen(int _t1)
{
    // _a[0] stays null for the void return, and _a[1] is the address of the parameter tool.
    void *_a[] = { nullptr, const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t1))) };
    QMetaObject::activate(this, &staticMetaObject, 0, _a);
}
namespace {
// This has the same layout as CToolButton's table, but the shorter class name needs a 20-byte
// array and moves toolChosen to offset 20.
struct qt_meta_stringdata_plinthora__CToolbox_t {
    uint offsetsAndSizes[8];
    char stringdata0[20];
    char stringdata1[11];
    char stringdata2[1];
    char stringdata3[5];
};
// Offsets again start after the 32 bytes of offsetsAndSizes; for example tool is stored at 32 + 32
// = 64 with length 4.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_plinthora__CToolbox_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_plinthora__CToolbox_t qt_meta_stringdata_plinthora__CToolbox = {
    {
        QT_MOC_LITERAL(0, 19),  // "plinthora::CToolbox"
        QT_MOC_LITERAL(20, 10),  // "toolChosen"
        QT_MOC_LITERAL(31, 0),  // ""
        QT_MOC_LITERAL(32, 4)   // "tool"
    },
    "plinthora::CToolbox",
    "toolChosen",
    "",
    "tool"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// This has the same shape as CToolButton's table: one signal row at 14 and its parameters Void,
// Int and name string 3 at 20.
Q_CONSTINIT static const uint qt_meta_data_plinthora__CToolbox[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
       1,   14, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       1,       // signalCount

 // signals: name, argc, parameters, tag, flags, initial metatype offsets
       1,    1,   20,    2, 0x06,    1 /* Public */,

 // signals: parameters
    QMetaType::Void, QMetaType::Int,    3,

       0        // eod
};

// QToolBar is the superclass link, so QToolBar's methods take the lower indices and toolChosen
// follows them.
Q_CONSTINIT const QMetaObject plinthora::CToolbox::staticMetaObject = { {
    QMetaObject::SuperData::link<QToolBar::staticMetaObject>(),
    qt_meta_stringdata_plinthora__CToolbox.offsetsAndSizes,
    qt_meta_data_plinthora__CToolbox,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_plinthora__CToolbox_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<CToolbox, std::true_type>,
        // method 'toolChosen'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>
    >,
    nullptr
} };

// Index 0, toolChosen, is the only method to invoke or to find from a member pointer.
void plinthora::CToolbox::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        auto *_t = static_cast<CToolbox *>(_o);
        (void)_t;
        switch (_id) {
        case 0: _t->toolChosen((*reinterpret_cast< std::add_pointer_t<int>>(_a[1]))); break;
        default: ;
        }
    } else if (_c == QMetaObject::IndexOfMethod) {
        int *result = reinterpret_cast<int *>(_a[0]);
        {
            using _t = void (CToolbox::*)(int );
            if (_t _q_method = &CToolbox::toolChosen; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 0;
                return;
            }
        }
    }
}

const QMetaObject *plinthora::CToolbox::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

// A null name yields null, the own name yields this, and anything else is passed to QToolBar.
void *plinthora::CToolbox::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_plinthora__CToolbox.stringdata0))
        return static_cast<void*>(this);
    return QToolBar::qt_metacast(_clname);
}

// QToolBar subtracts its own indices first. A negative _id means it handled the call, otherwise 0
// is toolChosen and the remainder goes on reduced by 1.
int plinthora::CToolbox::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    _id = QToolBar::qt_metacall(_c, _id, _a);
    if (_id < 0)
        return _id;
    if (_c == QMetaObject::InvokeMetaMethod) {
        if (_id < 1)
            qt_static_metacall(this, _c, _id, _a);
        _id -= 1;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        if (_id < 1)
            *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType();
        _id -= 1;
    }
    return _id;
}

// SIGNAL 0
void plinthora::CToolbox::toolChosen(int _t1)
{
    // The index 0 passed here must match the table row and case 0 of qt_static_metacall.
    void *_a[] = { nullptr, const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t1))) };
    QMetaObject::activate(this, &staticMetaObject, 0, _a);
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE
