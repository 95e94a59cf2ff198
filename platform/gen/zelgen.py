#!/usr/bin/env python3
"""Expands the entity descriptions (*.zel) into C++ entity classes.

One description per type gives its attributes, collections and keys; this
turns it into the framework's generated pattern: getters, setters (`xIs`),
deleters (`xDel`, `xDelAll`), creators (`newX`), lookups, notifiee classes
with one `onX` callback per attribute, and reflection for the host.
"""
import re
import sys

BASE = {
    'Bool': 'bool', 'U8': 'U8', 'U16': 'U16', 'U32': 'U32', 'U64': 'U64',
    'I32': 'S32', 'I64': 'S64', 'Double': 'double', 'String': 'Zel::String8',
    'Name': 'Zel::Name', 'IpAddr': 'Brelt::IpAddr', 'Prefix': 'Brelt::Prefix',
    'IntfId': 'Brelt::IntfId', 'VrfName': 'L3::VrfName', 'IpGenPrefix': 'Brelt::IpGenPrefix',
}


class Fail(Exception):
    pass


class Attr:
    def __init__(self, kind, name, vtype, ktype=None, default=None, line=0, op=None):
        self.kind, self.name, self.vtype, self.ktype = kind, name, vtype, ktype
        self.default, self.line, self.op = default, line, op
        self.keyField = None


class Type:
    def __init__(self, name, key, line):
        self.name, self.key, self.line = name, key, line
        self.attrs = []


def parse(files):
    aliases, structs, types = {}, {}, {}
    global enum_names
    enum_names = {}
    order = []
    for path in files:
        cur = None
        for no, raw in enumerate(open(path), 1):
            where = '%s:%d' % (path, no)
            comment = ''
            if '#' in raw:
                raw, comment = raw.split('#', 1)
            line = raw.strip()
            if not line:
                continue
            m = re.match(r'default\s+("(?:[^"\\]|\\.)*"|\S+)', comment.strip())
            default = m.group(1).strip() if m else None
            w = line.split()
            if cur is None:
                if w[0] == 'alias' and len(w) >= 3:
                    # alias NAME KIND [name=NUMBER ...]: names for some values
                    aliases[w[1]] = w[2]
                    names = []
                    for nv in w[3:]:
                        m = re.match(r'([a-z][a-z0-9-]*)=(\d+)$', nv)
                        if not m:
                            raise Fail('%s: expected name=NUMBER: %s' % (where, nv))
                        names.append((m.group(1), int(m.group(2))))
                    enum_names[w[1]] = names
                    order.append(('alias', w[1]))
                elif w[0] == 'struct' and len(w) == 2:
                    cur = ('struct', w[1], [])
                elif w[0] == 'type' and len(w) in (2, 4) and (len(w) == 2 or w[2] == 'key'):
                    cur = ('type', Type(w[1], w[3].split(',') if len(w) == 4 else [], where))
                else:
                    raise Fail('%s: expected alias, struct or type: %s' % (where, line))
                continue
            if w == ['end']:
                if cur[0] == 'struct':
                    structs[cur[1]] = cur[2]
                    order.append(('struct', cur[1]))
                else:
                    types[cur[1].name] = cur[1]
                    order.append(('type', cur[1].name))
                cur = None
                continue
            if cur[0] == 'struct':
                if len(w) != 2:
                    raise Fail('%s: expected KIND FIELD: %s' % (where, line))
                cur[2].append((w[0], w[1], default))
                continue
            t = cur[1]
            if w[0] == 'attr' and len(w) == 3:
                t.attrs.append(Attr('attr', w[2], w[1], default=default, line=where))
            elif w[0] == 'ref' and len(w) == 3:
                t.attrs.append(Attr('ref', w[2], w[1], line=where))
            elif w[0] in ('coll', 'map', 'refs') and len(w) == 5 and w[3] == '->':
                t.attrs.append(Attr(w[0], w[1], w[4], ktype=w[2], line=where))
            elif w[0] == 'map' and len(w) == 7 and w[3] == '->' and w[5] == 'key':
                # a value map whose value struct repeats the key in one field
                a = Attr('map', w[1], w[4], ktype=w[2], line=where)
                a.keyField = w[6]
                t.attrs.append(a)
            elif w[0] == 'op':
                m = re.match(r'op\s+(\S+)\s+(\w+)\((.*)\)\s*(const)?$', line)
                if not m:
                    raise Fail('%s: expected op RET name(KIND p, ...): %s' % (where, line))
                params = []
                for p in [x.strip() for x in m.group(3).split(',') if x.strip()]:
                    pk, pn = p.split()
                    params.append((pk, pn))
                t.attrs.append(Attr('op', m.group(2), m.group(1), line=where,
                                    op=(params, bool(m.group(4)))))
            else:
                raise Fail('%s: expected attr, ref, coll, map, op or end: %s' % (where, line))
        if cur is not None:
            raise Fail('%s: block not closed with end' % path)
    return aliases, structs, types, order


enum_names = {}


class Gen:
    def __init__(self, aliases, structs, types, order):
        self.aliases, self.structs, self.types, self.order = aliases, structs, types, order
        self.check()

    @staticmethod
    def enum_var(kind):
        return '::zelgenEnum_' + kind.replace('::', '_')

    def parsed(self, kind, expr):
        """C++ that reads expr (text) as a value of kind: a named number
        kind also takes its names."""
        if kind in self.aliases:
            return 'Zel::enumParsed(%s, %s)' % (self.enum_var(kind), expr)
        return 'Zel::parsed<%s>(%s)' % (self.cpp(kind), expr)

    def default_text(self, kind, default):
        v = self.cpp(kind)
        if default is None:
            return 'zelgen::text(%s{})' % v
        return 'zelgen::text(%s)' % self.parsed(kind, '"%s"' % default.replace('"', '\\"'))

    def check(self):
        for tn, t in self.types.items():
            seen = set()
            for a in t.attrs:
                if a.name in seen and a.kind != 'op':
                    raise Fail('%s: %s: attribute %s twice' % (a.line, tn, a.name))
                seen.add(a.name)
                if a.kind == 'attr':
                    self.cpp(a.vtype, a.line)
                elif a.kind in ('ref',):
                    self.entity(a.vtype, a.line)
                elif a.kind == 'coll':
                    self.cpp(a.ktype, a.line)
                    self.entity(a.vtype, a.line)
                    v = self.types[a.vtype]
                    if not v.key:
                        raise Fail('%s: %s of %s has no key' % (a.line, a.vtype, a.name))
                    if a.ktype in self.structs:
                        fields = [f[1] for f in self.structs[a.ktype]]
                        if fields != v.key:
                            raise Fail('%s: key struct %s fields %s differ from %s key %s' %
                                       (a.line, a.ktype, fields, a.vtype, v.key))
                    elif len(v.key) != 1:
                        raise Fail('%s: %s has a key of several fields' % (a.line, a.vtype))
                elif a.kind == 'map':
                    self.cpp(a.ktype, a.line)
                    self.cpp(a.vtype, a.line)
                    if a.keyField:
                        fields = {f[1]: f[0] for f in self.structs.get(a.vtype, [])}
                        if self.base_kind(fields.get(a.keyField, '')) != self.base_kind(a.ktype):
                            raise Fail('%s: %s has no field %s of kind %s' % (a.line, a.vtype, a.keyField, a.ktype))
                elif a.kind == 'refs':
                    self.cpp(a.ktype, a.line)
                    self.entity(a.vtype, a.line)
            for k in t.key:
                if k not in seen:
                    raise Fail('%s: key field %s of %s is not an attribute' % (t.line, k, tn))

    def entity(self, n, where):
        if n not in self.types:
            raise Fail('%s: unknown entity type %s' % (where, n))
        return '::' + n

    def cpp(self, k, where='?'):
        if k in BASE:
            return BASE[k]
        if k in self.aliases or k in self.structs:
            return '::' + k
        raise Fail('%s: unknown kind %s' % (where, k))

    def base_kind(self, k):
        while k in self.aliases:
            k = self.aliases[k]
        return k

    @staticmethod
    def split(full):
        parts = full.split('::')
        return parts[:-1], parts[-1]

    @staticmethod
    def cap(n):
        return n[0].upper() + n[1:]

    def ns_open(self, ns):
        return ''.join('namespace %s { ' % n for n in ns) + '\n'

    def ns_close(self, ns):
        return '}' * len(ns) + '\n'

    def default_init(self, a):
        if a.default is None:
            return '{}'
        return ''

    # -- header --------------------------------------------------------
    def header(self):
        o = ['// Generated from the entity descriptions; edit those, not this file.',
             '#pragma once', '#include "zel/Zel.h"', '']
        # forward declarations
        for kind, n in self.order:
            ns, short = self.split(n)
            if kind == 'type':
                o.append(self.ns_open(ns) + 'class %s;' % short + self.ns_close(ns).rstrip())
        for kind, n in self.order:
            ns, short = self.split(n)
            if kind == 'alias':
                o.append(self.ns_open(ns) + 'typedef %s %s;' % (self.cpp(self.aliases[n]), short)
                         + self.ns_close(ns).rstrip())
            elif kind == 'struct':
                o.append(self.struct_decl(n))
        for kind, n in self.order:
            if kind == 'type':
                o.append(self.type_decl(self.types[n]))
        return '\n'.join(o) + '\n'

    def struct_decl(self, n):
        ns, short = self.split(n)
        fields = self.structs[n]
        o = [self.ns_open(ns).rstrip(), 'struct %s {' % short]
        for k, f, d in fields:
            o.append('  %s %s%s;' % (self.cpp(k), f, '{}' if d is None else ' = Zel::parsed<%s>("%s")' % (self.cpp(k), d.replace('"', '\\"'))))
        eq = ' && '.join('%s == o.%s' % (f, f) for _, f, _ in fields) or 'true'
        o.append('  bool operator==(%s const& o) const { return %s; }' % (short, eq))
        o.append('  bool operator!=(%s const& o) const { return !(*this == o); }' % short)
        o.append('  bool operator<(%s const& o) const {' % short)
        for _, f, _ in fields:
            o.append('    if (%s != o.%s) return %s < o.%s;' % (f, f, f, f))
        o.append('    return false;')
        o.append('  }')
        o.append('};')
        o.append('std::string valueText(%s const& v);' % short)
        o.append('void parseValue(std::string const& t, %s& v);' % short)
        o.append(self.ns_close(ns).rstrip())
        return '\n'.join(o)

    def key_params(self, t):
        kinds = {a.name: a.vtype for a in t.attrs if a.kind == 'attr'}
        return [(self.cpp(kinds[k]), k) for k in t.key]

    def type_decl(self, t):
        ns, short = self.split(t.name)
        o = [self.ns_open(ns).rstrip()]
        o.append('class %s : public Zel::Entity {' % short)
        o.append(' public:')
        o.append('  typedef Zel::Ptr<%s> Ptr;' % short)
        o.append('  typedef Zel::Ptr<%s const> PtrConst;' % short)
        kp = self.key_params(t)
        if kp:
            o.append('  static Zel::Ptr<%s> %sIs(%s);' % (short, short, ', '.join('%s const& %s' % p for p in kp)))
        else:
            o.append('  static Zel::Ptr<%s> %sIs(Zel::Name const& name);' % (short, short))
        o.append('  static Zel::TypeInfo const* typeInfo();')
        o.append('  Zel::TypeInfo const* fwkType() const override { return typeInfo(); }')
        o.append('  ~%s() override;' % short)
        o.append('  enum : Zel::AttributeId {')
        names = []
        for a in t.attrs:
            if a.name not in names:
                names.append(a.name)
        for i, n in enumerate(names):
            o.append('    id%s = %d,' % (self.cap(n), i + 1))
        o.append('  };')
        for a in t.attrs:
            o.extend(self.member_decls(t, a))
        # notifiees
        o.append('  class NotifieeConst : public Zel::NotifieeBase {')
        o.append('   public:')
        o.append('    typedef %s NotifierType;' % short)
        o.append('    virtual void notifierIs(Zel::Ptr<%s const> const& n) { notifierBaseIs(n); }' % short)
        o.append('    Zel::Ptr<%s const> notifier() const;' % short)
        for a in t.attrs:
            if a.kind in ('attr', 'ref'):
                o.append('    virtual void on%s() {}' % self.cap(a.name))
            elif a.kind in ('coll', 'map', 'refs'):
                o.append('    virtual void on%s(%s) {}' % (self.cap(a.name), self.cpp(a.ktype)))
                o.append('    virtual void on%s() {}' % self.cap(a.name))
                o.append('    virtual void on%szelImmediate() {}' % self.cap(a.name))
        o.append('  };')
        o.append('  class Notifiee : public NotifieeConst {')
        o.append('   public:')
        o.append('    Zel::Ptr<%s> notifier() const;' % short)
        o.append('  };')
        o.append(' private:')
        o.append('  explicit %s(Zel::Name const& name);' % short)
        for a in t.attrs:
            if a.kind == 'attr':
                init = '{}' if a.default is None else ' = Zel::parsed<%s>("%s")' % (self.cpp(a.vtype), a.default.replace('"', '\\"'))
                o.append('  %s %s_%s;' % (self.cpp(a.vtype), a.name, init))
            elif a.kind == 'ref':
                o.append('  Zel::Ptr<%s> %s_;' % (self.entity(a.vtype, a.line), a.name))
            elif a.kind in ('coll', 'refs'):
                o.append('  Zel::HashMap<%s, Zel::Ptr<%s>> %s_;' % (self.cpp(a.ktype), self.entity(a.vtype, a.line), a.name))
            elif a.kind == 'map':
                o.append('  Zel::HashMap<%s, %s> %s_;' % (self.cpp(a.ktype), self.cpp(a.vtype), a.name))
        o.append('};')
        o.append(self.ns_close(ns).rstrip())
        return '\n'.join(o) + '\n'

    def op_sig(self, a, qual=''):
        params, const = a.op
        ret = a.vtype
        rt = 'void' if ret == 'void' else ('Zel::Ptr<%s>' % self.entity(ret, a.line) if ret in self.types else self.cpp(ret, a.line))
        ps = ', '.join('%s %s' % (('Zel::Ptr<%s>' % self.entity(k, a.line)) if k in self.types else self.cpp(k, a.line), n)
                       for k, n in params)
        return '%s %s%s(%s)%s' % (rt, qual, a.name, ps, ' const' if const else '')

    def member_decls(self, t, a):
        n, C = a.name, self.cap(a.name)
        if a.kind == 'op':
            return ['  %s;' % self.op_sig(a)]
        if a.kind == 'attr':
            v = self.cpp(a.vtype)
            out = ['  %s %s() const { return %s_; }' % (v, n, n)]
            if n not in t.key:
                out.append('  void %sIs(%s const& v);' % (n, v))
                out.append('  void %sDel();' % n)
            return out
        if a.kind == 'ref':
            e = self.entity(a.vtype, a.line)
            return ['  Zel::Ptr<%s const> %s() const { return %s_; }' % (e, n, n),
                    '  Zel::Ptr<%s> %s() { return %s_; }' % (e, n, n),
                    '  void %sIs(Zel::Ptr<%s> const& v);' % (n, e),
                    '  void %sDel();' % n]
        k = self.cpp(a.ktype)
        if a.kind == 'refs':
            e = self.entity(a.vtype, a.line)
            return ['  Zel::Ptr<%s const> %s(%s const& k) const { return %s_.at(k); }' % (e, n, k, n),
                    '  Zel::Ptr<%s> %s(%s const& k) { return %s_.at(k); }' % (e, n, k, n),
                    '  // Holds v under k (null removes the entry).',
                    '  void %sIs(%s const& k, Zel::Ptr<%s> const& v);' % (n, k, e),
                    '  Zel::Ptr<%s> %sDel(%s const& k);' % (e, n, k),
                    '  void %sDelAll();' % n,
                    '  size_t %sCount() const { return %s_.size(); }' % (n, n),
                    '  std::vector<%s> %sKeys() const { return %s_.keys(); }' % (k, n, n),
                    '  Zel::HashMap<%s, Zel::Ptr<%s>>::IteratorConst %sIteratorConst() const { return %s_.iterator(); }' % (k, e, n, n)]
        if a.kind == 'coll':
            e = self.entity(a.vtype, a.line)
            return ['  Zel::Ptr<%s const> %s(%s const& k) const { return %s_.at(k); }' % (e, n, k, n),
                    '  Zel::Ptr<%s> %s(%s const& k) { return %s_.at(k); }' % (e, n, k, n),
                    '  // The entry under k, created when missing.',
                    '  Zel::Ptr<%s> %sIs(%s const& k);' % (e, n, k),
                    '  // Puts an entity under its own key, replacing what is there.',
                    '  Zel::Ptr<%s> %sIs(Zel::Ptr<%s> const& v);' % (e, n, e),
                    '  // A fresh entry under k, replacing what is there.',
                    '  Zel::Ptr<%s> new%s(%s const& k);' % (e, C, k),
                    '  Zel::Ptr<%s> %sDel(%s const& k);' % (e, n, k),
                    '  void %sDelAll();' % n,
                    '  size_t %sCount() const { return %s_.size(); }' % (n, n),
                    '  std::vector<%s> %sKeys() const { return %s_.keys(); }' % (k, n, n),
                    '  Zel::HashMap<%s, Zel::Ptr<%s>>::IteratorConst %sIteratorConst() const { return %s_.iterator(); }' % (k, e, n, n)]
        v = self.cpp(a.vtype)
        return ['  %s %s(%s const& k) const { return %s_.at(k); }' % (v, n, k, n),
                '  bool %sHas(%s const& k) const { return %s_.contains(k); }' % (n, k, n),
                '  void %sIs(%s const& k, %s const& v);' % (n, k, v),
                '  void %sDel(%s const& k);' % (n, k),
                '  void %sDelAll();' % n,
                '  size_t %sCount() const { return %s_.size(); }' % (n, n),
                '  std::vector<%s> %sKeys() const { return %s_.keys(); }' % (k, n, n),
                '  Zel::HashMap<%s, %s>::IteratorConst %sIteratorConst() const { return %s_.iterator(); }' % (k, v, n, n)]

    # -- source --------------------------------------------------------
    def source(self, header_name):
        o = ['// Generated from the entity descriptions; edit those, not this file.',
             '#include "%s"' % header_name, '', 'namespace zelgen {', 'using Zel::valueText;', 'template <class T> std::string text(T const& v) { return valueText(v); }', '}  // namespace zelgen', '']
        for kind, n in self.order:
            if kind == 'alias':
                names = ', '.join('{"%s", %d}' % nv for nv in enum_names.get(n, []))
                o.append('static Zel::EnumInfo const %s{"%s", "%s", {%s}};' % (self.enum_var(n)[2:], n, self.base_kind(n), names))
        o.append('')
        for kind, n in self.order:
            if kind == 'struct':
                o.append(self.struct_def(n))
        for kind, n in self.order:
            if kind == 'type':
                o.append(self.type_def(self.types[n]))
        o.append('namespace {')
        o.append('struct RegisterTypes {')
        o.append('  RegisterTypes() {')
        for kind, n in self.order:
            if kind == 'type':
                o.append('    Zel::typeRegister(::%s::typeInfo());' % n)
        for kind, n in self.order:
            if kind == 'struct':
                o.append('    { static Zel::StructInfo s{"%s", {%s}}; Zel::structRegister(&s); }' %
                         (n, ', '.join('{"%s", "%s", %s}' % (f, k, self.default_text(k, d)) for k, f, d in self.structs[n])))
            elif kind == 'alias':
                o.append('    Zel::enumRegister(&%s);' % self.enum_var(n))
        o.append('  }')
        o.append('} registerTypes;')
        o.append('}  // namespace')
        return '\n'.join(o) + '\n'

    def struct_def(self, n):
        fields = self.structs[n]
        ns, short = self.split(n)
        o = [self.ns_open(ns).rstrip(),
             'std::string valueText(%s const& v) {' % short,
             '  using Zel::valueText;',
             '  std::string s = "{";']
        for i, (k, f, _) in enumerate(fields):
            o.append('  s += "%s%s=" + valueText(v.%s);' % (' ' if i else '', f, f))
        o.append('  return s + "}";')
        o.append('}')
        o.append('void parseValue(std::string const& t, %s& v) {' % short)
        o.append('  using Zel::parseValue;')
        o.append('  for (auto const& fv : Zel::parseFields(t)) {')
        for k, f, _ in fields:
            if k in self.aliases:
                o.append('    if (fv.first == "%s") { v.%s = %s; continue; }' % (f, f, self.parsed(k, 'fv.second')))
            else:
                o.append('    if (fv.first == "%s") { parseValue(fv.second, v.%s); continue; }' % (f, f))
        o.append('    throw Zel::ParseError("%s has no field " + fv.first);' % n)
        o.append('  }')
        o.append('}')
        o.append(self.ns_close(ns).rstrip())
        return '\n'.join(o) + '\n'

    def key_expr(self, a, var):
        v = self.types[a.vtype]
        if a.ktype in self.structs:
            return '%s{%s}' % (self.cpp(a.ktype), ', '.join('%s->%s()' % (var, f) for f in v.key))
        return '%s->%s()' % (var, v.key[0])

    def create_from_key(self, a, kvar):
        v = self.types[a.vtype]
        ns, short = self.split(a.vtype)
        if a.ktype in self.structs:
            return '::%s::%sIs(%s)' % (a.vtype, short, ', '.join('%s.%s' % (kvar, f) for f in v.key))
        return '::%s::%sIs(%s)' % (a.vtype, short, kvar)

    def type_def(self, t):
        ns, short = self.split(t.name)
        T = t.name
        o = []
        kp = self.key_params(t)
        if kp:
            o.append('Zel::Ptr<%s> %s::%sIs(%s) {' % (T, T, short, ', '.join('%s const& %s' % p for p in kp)))
            if len(kp) == 1:
                o.append('  Zel::Ptr<%s> e = new %s(Zel::Name(Zel::unquoted(zelgen::text(%s))));' % (T, T, kp[0][1]))
            else:
                o.append('  Zel::Ptr<%s> e = new %s(Zel::Name(%s));' % (T, T, ' + "," + '.join('Zel::unquoted(zelgen::text(%s))' % p[1] for p in kp)))
            for _, k in kp:
                o.append('  e->%s_ = %s;' % (k, k))
            o.append('  return e;')
            o.append('}')
        else:
            o.append('Zel::Ptr<%s> %s::%sIs(Zel::Name const& name) { return new %s(name); }' % (T, T, short, T))
        o.append('%s::%s(Zel::Name const& name) : Zel::Entity(name) {}' % (T, short))
        o.append('%s::~%s() = default;' % (T, short))
        o.append('Zel::Ptr<%s const> %s::NotifieeConst::notifier() const { return notifierAs<%s>(); }' % (T, T, T))
        o.append('Zel::Ptr<%s> %s::Notifiee::notifier() const { return Zel::constCast<%s>(notifierAs<%s>()); }' % (T, T, T, T))
        for a in t.attrs:
            o.extend(self.member_defs(t, a))
        o.append(self.reflection(t))
        return '\n'.join(o) + '\n'

    def notify(self, a, call):
        return '  notify(id%s, [=](Zel::NotifieeBase* n) { static_cast<NotifieeConst*>(n)->%s; });' % (self.cap(a.name), call)

    def del_all_def(self, T, a):
        n, C = a.name, self.cap(a.name)
        return ['void %s::%sDelAll() {' % (T, n),
                '  if (%s_.empty()) return;' % n,
                '  %s_.clear();' % n,
                '  changeCountInc();',
                self.notify(a, 'on%szelImmediate()' % C),
                '}']

    def entry_del_def(self, T, a, e, k):
        n, C = a.name, self.cap(a.name)
        return ['Zel::Ptr<%s> %s::%sDel(%s const& k) {' % (e, T, n, k),
                '  Zel::Ptr<%s> old = %s_.erase(k);' % (e, n),
                '  if (!old) return old;',
                '  changeCountInc();',
                self.notify(a, 'on%s(k)' % C),
                '  return old;',
                '}']

    def member_defs(self, t, a):
        T = t.name
        n, C = a.name, self.cap(a.name)
        o = []
        if a.kind == 'attr' and n not in t.key:
            v = self.cpp(a.vtype)
            o.append('void %s::%sIs(%s const& v) {' % (T, n, v))
            o.append('  if (%s_ == v) return;' % n)
            o.append('  %s_ = v;' % n)
            o.append('  changeCountInc();')
            o.append(self.notify(a, 'on%s()' % C))
            o.append('}')
            init = '%s{}' % v if a.default is None else 'Zel::parsed<%s>("%s")' % (v, a.default.replace('"', '\\"'))
            o.append('void %s::%sDel() { %sIs(%s); }' % (T, n, n, init))
        elif a.kind == 'ref':
            e = self.entity(a.vtype, a.line)
            o.append('void %s::%sIs(Zel::Ptr<%s> const& v) {' % (T, n, e))
            o.append('  if (%s_ == v) return;' % n)
            o.append('  %s_ = v;' % n)
            o.append('  changeCountInc();')
            o.append(self.notify(a, 'on%s()' % C))
            o.append('}')
            o.append('void %s::%sDel() { %sIs(nullptr); }' % (T, n, n))
        elif a.kind == 'coll':
            e = self.entity(a.vtype, a.line)
            k = self.cpp(a.ktype)
            o.append('Zel::Ptr<%s> %s::%sIs(%s const& k) {' % (e, T, n, k))
            o.append('  if (Zel::Ptr<%s> x = %s_.at(k)) return x;' % (e, n))
            o.append('  return new%s(k);' % C)
            o.append('}')
            o.append('Zel::Ptr<%s> %s::%sIs(Zel::Ptr<%s> const& v) {' % (e, T, n, e))
            o.append('  if (!v) Zel::throwRangeException("null %s parameter to mutator for %s::%s not allowed\\"");' % (n, t.name, n))
            o.append('  %s k = %s;' % (k, self.key_expr(a, 'v')))
            o.append('  if (%s_.at(k) == v) return v;' % n)
            o.append('  %s_.insert(k, v);' % n)
            o.append('  changeCountInc();')
            o.append(self.notify(a, 'on%s(k)' % C))
            o.append('  return v;')
            o.append('}')
            o.append('Zel::Ptr<%s> %s::new%s(%s const& k) {' % (e, T, C, k))
            o.append('  Zel::Ptr<%s> v = %s;' % (e, self.create_from_key(a, 'k')))
            o.append('  return %sIs(v);' % n)
            o.append('}')
            o.extend(self.entry_del_def(T, a, e, k))
            o.extend(self.del_all_def(T, a))
        elif a.kind == 'refs':
            e = self.entity(a.vtype, a.line)
            k = self.cpp(a.ktype)
            o.append('void %s::%sIs(%s const& k, Zel::Ptr<%s> const& v) {' % (T, n, k, e))
            o.append('  if (!v) { %sDel(k); return; }' % n)
            o.append('  if (%s_.at(k) == v) return;' % n)
            o.append('  %s_.insert(k, v);' % n)
            o.append('  changeCountInc();')
            o.append(self.notify(a, 'on%s(k)' % C))
            o.append('}')
            o.extend(self.entry_del_def(T, a, e, k))
            o.extend(self.del_all_def(T, a))
        elif a.kind == 'map':
            k, v = self.cpp(a.ktype), self.cpp(a.vtype)
            o.append('void %s::%sIs(%s const& k, %s const& v) {' % (T, n, k, v))
            o.append('  if (%s_.contains(k) && %s_.at(k) == v) return;' % (n, n))
            o.append('  %s_.insert(k, v);' % n)
            o.append('  changeCountInc();')
            o.append(self.notify(a, 'on%s(k)' % C))
            o.append('}')
            o.append('void %s::%sDel(%s const& k) {' % (T, n, k))
            o.append('  if (!%s_.contains(k)) return;' % n)
            o.append('  %s_.erase(k);' % n)
            o.append('  changeCountInc();')
            o.append(self.notify(a, 'on%s(k)' % C))
            o.append('}')
            o.extend(self.del_all_def(T, a))
        return o

    def coll_lookup_reflection(self, T, n, kk):
        return ['      a.keys = [](Zel::PtrInterface const& e) { return Zel::keyTexts(static_cast<%s const&>(e).%sKeys()); };' % (T, n),
                '      a.getEntry = [](Zel::PtrInterface const& e, std::string const& k) -> Zel::Ptr<Zel::PtrInterface> { return Zel::constCast<Zel::PtrInterface>(static_cast<%s const&>(e).%s(%s)); };' % (T, n, self.parsed(kk, 'k'))]

    def coll_delete_reflection(self, T, n, kk):
        return ['      a.delEntry = [](Zel::PtrInterface& e, std::string const& k) { static_cast<%s&>(e).%sDel(%s); };' % (T, n, self.parsed(kk, 'k')),
                '      a.del = [](Zel::PtrInterface& e) { static_cast<%s&>(e).%sDelAll(); };' % (T, n)]

    def reflection(self, t):
        T = t.name
        o = ['Zel::TypeInfo const* %s::typeInfo() {' % T,
             '  static Zel::TypeInfo* ti = [] {',
             '    auto* ti = new Zel::TypeInfo();',
             '    ti->name = "%s";' % t.name]
        for k in t.key:
            o.append('    ti->keyFields.push_back("%s");' % k)
        kp = self.key_params(t)
        kinds = {a.name: a.vtype for a in t.attrs if a.kind == 'attr'}
        ns, short = self.split(t.name)
        o.append('    ti->create = [](std::string const& name, std::string const& key) -> Zel::Ptr<Zel::PtrInterface> {')
        if kp:
            o.append('      (void)name;')
            o.append('      auto parts = Zel::splitKey(key);')
            o.append('      if (parts.size() != %d) throw Zel::ParseError("%s needs a key of %d part(s): %s");' % (len(kp), t.name, len(kp), ','.join(p[1] for p in kp)))
            o.append('      return %s::%sIs(%s);' % (T, short, ', '.join(self.parsed(kinds[p[1]], 'parts[%d]' % i) for i, p in enumerate(kp))))
        else:
            o.append('      if (!key.empty()) throw Zel::ParseError("%s takes no key");' % t.name)
            o.append('      return %s::%sIs(Zel::Name(name));' % (T, short))
        o.append('    };')
        for a in t.attrs:
            n, C = a.name, self.cap(a.name)
            o.append('    {')
            o.append('      Zel::AttrInfo a;')
            o.append('      a.name = "%s";' % n)
            o.append('      a.id = id%s;' % C)
            o.append('      a.valueType = "%s";' % a.vtype)
            if a.kind == 'attr':
                v = self.cpp(a.vtype)
                o.append('      a.kind = Zel::AttrKind::Scalar;')
                o.append('      a.defaultText = %s;' % self.default_text(a.vtype, a.default))
                o.append('      a.get = [](Zel::PtrInterface const& e) { return zelgen::text(static_cast<%s const&>(e).%s()); };' % (T, n))
                if n in t.key:
                    o.append('      a.set = [](Zel::PtrInterface&, std::string const&) { throw Zel::ParseError("%s is the key of %s and cannot be set"); };' % (n, t.name))
                    o.append('      a.del = [](Zel::PtrInterface&) { throw Zel::ParseError("%s is the key of %s and cannot be deleted"); };' % (n, t.name))
                else:
                    o.append('      a.set = [](Zel::PtrInterface& e, std::string const& t) { static_cast<%s&>(e).%sIs(%s); };' % (T, n, self.parsed(a.vtype, 't')))
                    o.append('      a.del = [](Zel::PtrInterface& e) { static_cast<%s&>(e).%sDel(); };' % (T, n))
            elif a.kind == 'ref':
                e = self.entity(a.vtype, a.line)
                o.append('      a.kind = Zel::AttrKind::Ref;')
                o.append('      a.getRef = [](Zel::PtrInterface const& e) -> Zel::Ptr<Zel::PtrInterface> { return Zel::constCast<Zel::PtrInterface>(static_cast<%s const&>(e).%s()); };' % (T, n))
                o.append('      a.setRef = [](Zel::PtrInterface& e, Zel::Ptr<Zel::PtrInterface> const& v) {')
                o.append('        auto x = Zel::ptrCast<%s>(v);' % e)
                o.append('        if (v && !x) throw Zel::ParseError("%s holds a %s");' % (n, a.vtype))
                o.append('        static_cast<%s&>(e).%sIs(x);' % (T, n))
                o.append('      };')
                o.append('      a.del = [](Zel::PtrInterface& e) { static_cast<%s&>(e).%sDel(); };' % (T, n))
            elif a.kind == 'coll':
                e = self.entity(a.vtype, a.line)
                k = self.cpp(a.ktype)
                o.append('      a.kind = Zel::AttrKind::Coll;')
                o.append('      a.keyType = "%s";' % a.ktype)
                o.extend(self.coll_lookup_reflection(T, n, a.ktype))
                o.append('      a.putEntry = [](Zel::PtrInterface& e, std::string const& k, Zel::Ptr<Zel::PtrInterface> const& v) {')
                o.append('        auto x = Zel::ptrCast<%s>(v);' % e)
                o.append('        if (!x) throw Zel::ParseError("%s holds %s entries");' % (n, a.vtype))
                o.append('        if (!(%s == %s)) throw Zel::ParseError("the entity\'s key differs from [" + k + "]");' % (self.key_expr(a, 'x'), self.parsed(a.ktype, 'k')))
                o.append('        static_cast<%s&>(e).%sIs(x);' % (T, n))
                o.append('      };')
                o.extend(self.coll_delete_reflection(T, n, a.ktype))
            elif a.kind == 'refs':
                e = self.entity(a.vtype, a.line)
                k = self.cpp(a.ktype)
                o.append('      a.kind = Zel::AttrKind::Coll;')
                o.append('      a.keyType = "%s";' % a.ktype)
                o.extend(self.coll_lookup_reflection(T, n, a.ktype))
                o.append('      a.putEntry = [](Zel::PtrInterface& e, std::string const& k, Zel::Ptr<Zel::PtrInterface> const& v) {')
                o.append('        auto x = Zel::ptrCast<%s>(v);' % e)
                o.append('        if (!x) throw Zel::ParseError("%s holds %s entries");' % (n, a.vtype))
                o.append('        static_cast<%s&>(e).%sIs(%s, x);' % (T, n, self.parsed(a.ktype, 'k')))
                o.append('      };')
                o.extend(self.coll_delete_reflection(T, n, a.ktype))
                o.append('      a.anyType = false;')
            elif a.kind == 'map':
                k, v = self.cpp(a.ktype), self.cpp(a.vtype)
                o.append('      a.kind = Zel::AttrKind::Map;')
                if a.keyField:
                    o.append('      a.keyField = "%s";' % a.keyField)
                o.append('      a.keyType = "%s";' % a.ktype)
                o.append('      a.keys = [](Zel::PtrInterface const& e) { return Zel::keyTexts(static_cast<%s const&>(e).%sKeys()); };' % (T, n))
                pk = self.parsed(a.ktype, 'k')
                o.append('      a.hasValue = [](Zel::PtrInterface const& e, std::string const& k) { return static_cast<%s const&>(e).%sHas(%s); };' % (T, n, pk))
                o.append('      a.getValue = [](Zel::PtrInterface const& e, std::string const& k) { return zelgen::text(static_cast<%s const&>(e).%s(%s)); };' % (T, n, pk))
                o.append('      a.setValue = [](Zel::PtrInterface& e, std::string const& k, std::string const& t) { static_cast<%s&>(e).%sIs(%s, %s); };' % (T, n, pk, self.parsed(a.vtype, 't')))
                o.extend(self.coll_delete_reflection(T, n, a.ktype))
            elif a.kind == 'op':
                params, const = a.op
                o.append('      a.kind = Zel::AttrKind::Op;')
                for pk, pn in params:
                    o.append('      a.params.push_back("%s");' % pn)
                o.append('      a.invoke = [](Zel::PtrInterface& e, std::vector<Zel::OpArg> const& args) -> std::string {')
                o.append('        if (args.size() != %d) throw Zel::ParseError("%s takes %d argument(s)");' % (len(params), n, len(params)))
                argv = []
                for i, (pk, pn) in enumerate(params):
                    if pk in self.types:
                        raise Fail('%s: entity parameters of operations are not reflected' % a.line)
                    argv.append(self.parsed(pk, 'args[%d].text' % i))
                call = 'static_cast<%s&>(e).%s(%s)' % (T, n, ', '.join(argv))
                if a.vtype == 'void':
                    o.append('        %s;' % call)
                    o.append('        return "";')
                elif a.vtype in self.types:
                    o.append('        auto r = %s;' % call)
                    o.append('        return r ? zelgen::text(r->name()) : std::string("null");')
                else:
                    o.append('        return zelgen::text(%s);' % call)
                o.append('      };')
            o.append('      ti->attrs.push_back(a);')
            o.append('    }')
        o.append('    return ti;')
        o.append('  }();')
        o.append('  return ti;')
        o.append('}')
        return '\n'.join(o)


def write_changed(outputs):
    """Writes each (path, text) whose file differs, so that an unchanged
    description does not make everything that includes the output rebuild."""
    for path, text in outputs:
        try:
            if open(path).read() == text:
                continue
        except OSError:
            pass
        open(path, 'w').write(text)


def main(argv):
    if len(argv) > 1 and argv[1] == '--reactor':
        return reactor_main(argv[1:])
    if len(argv) < 4:
        print('usage: zelgen.py OUT.h OUT.cpp DESC.zel...', file=sys.stderr)
        return 2
    try:
        g = Gen(*parse(argv[3:]))
        h, c = g.header(), g.source(argv[1].split('/')[-1])
    except Fail as e:
        print('zelgen: %s' % e, file=sys.stderr)
        return 1
    write_changed(((argv[1], h), (argv[2], c)))
    return 0


# ---------------------------------------------------------------- reactors
#
# A reactor description (a *.zel file beside a plug-in reactor) says, for
# every attribute of the entity the reactor follows, what the reactor does
# with it, so that an attribute nobody thought about stops the build:
#
#   reactor Korvel::Sm::ZelThing follows Routing::Ospf::Thing
#     include area/Other.h                 # a header the generated source needs
#     setting ATTR OPERATION KIND TAG=DEFAULT[:FIELD]... [trace ForKey|ForKeyAndValue] [on PATH,...]
#     handle ATTR HANDLER                  # a hand-written handler, dispatched while live()
#     children ATTR MEMBER CLASS owner SETTER [config GETTER] [activity EXPR] [ondel HOOK] [dispatch custom]
#                                          # one child reactor per entry; HOOK(id) runs after a removal
#     custom ATTR REASON...                # onX (and a collection's onXzelImmediate) written by hand
#     ignore ATTR REASON...
#     replay NAME [unguarded] STEP...      # STEP: settings, otherSettings, an attribute or a handler
#     reflect HANDLER[:initialized]...     # handlers the agent's tools may run by name
#   end
#
# A setting line may end in `as HANDLER` (a handler not named after the
# attribute), `value FUNCTION` (the engine takes a converted value),
# `handwritten` (the row exists, its handler is written by hand), `trace
# ForKey|ForKeyAndValue` and `on PATH,...`; `handle ATTR HANDLER immediate`
# also dispatches a collection's onXzelImmediate to HANDLER(). A replay stops
# once the reactor is marked for deletion, unless it is unguarded. Its step
# `settings` runs every setting row, `otherSettings` the rows the replay
# names nowhere else (both in description order); a step -ATTR runs nothing
# and keeps ATTR's row out of otherSettings.
#
# KIND is u32 or flag. A setting row's handler sends through the reactor's
# own zelSendSetting[PATH](row), which knows its paths and guards, once per
# PATH of its `on` list in that order (`on intf,area`: zelSendSettingIntf,
# then zelSendSettingArea); several TAG=DEFAULT pairs make one operation of
# several values (FIELD names the member of a composite value each one
# reads). A keyed attribute's handler
# takes the key, and has a form without it that walks every key.

class Reactor:
    def __init__(self, name, follows, where, path):
        self.name, self.follows, self.where, self.path = name, follows, where, path
        self.settings, self.handles, self.children = [], [], []
        self.ignores, self.replays, self.includes = [], [], []
        self.immediates, self.customs, self.reflects = [], [], []
        self.childOpts = {}


class Setting:
    def __init__(self, attr, op, kind, values, trace, paths, where, handler=None, convert=None):
        self.attr, self.op, self.kind, self.values = attr, op, kind, values
        self.trace, self.paths, self.where = trace, paths, where
        self.handler = handler or 'handle' + Gen.cap(attr)
        self.convert = convert


def parse_reactors(path):
    out, cur = [], None
    for no, raw in enumerate(open(path), 1):
        where = '%s:%d' % (path, no)
        line = raw.split('#', 1)[0].strip()
        if not line:
            continue
        w = line.split()
        if cur is None:
            if w[0] == 'reactor' and len(w) == 4 and w[2] == 'follows':
                cur = Reactor(w[1], w[3], where, path)
                continue
            raise Fail('%s: expected reactor NAME follows ENTITY: %s' % (where, line))
        if w == ['end']:
            out.append(cur)
            cur = None
        elif w[0] == 'include' and len(w) == 2:
            cur.includes.append(w[1])
        elif w[0] == 'setting' and len(w) >= 5:
            if w[3] not in ('u32', 'flag'):
                raise Fail('%s: setting kind is u32 or flag, not %s' % (where, w[3]))
            values, trace, paths, rest = [], 'Signature', [''], w[4:]
            handler, convert, handwritten = None, None, False
            while rest:
                x = rest.pop(0)
                m = re.match(r'(\d+|0x[0-9a-f]+)=(\w+)(?::(\w+))?$', x)
                if m:
                    values.append((m.group(1), m.group(2), m.group(3)))
                elif x == 'trace' and rest and rest[0] in ('ForKey', 'ForKeyAndValue'):
                    trace = rest.pop(0)
                elif x == 'on' and rest:
                    paths = rest.pop(0).split(',')
                elif x == 'handwritten':
                    handwritten = True
                elif x == 'as' and rest:
                    handler = rest.pop(0)
                elif x == 'value' and rest:
                    convert = rest.pop(0)
                else:
                    raise Fail('%s: expected TAG=DEFAULT[:FIELD], trace or on: %s' % (where, x))
            if not values:
                raise Fail('%s: setting %s has no TAG=DEFAULT' % (where, w[1]))
            cur.settings.append(Setting(w[1], w[2], w[3], values, trace, paths, where, handler, convert))
            cur.settings[-1].handwritten = handwritten
        elif w[0] == 'handle' and (len(w) == 3 or (len(w) == 4 and w[3] == 'immediate')):
            cur.handles.append((w[1], w[2], where))
            if len(w) == 4:
                cur.immediates.append(w[1])
        elif w[0] == 'custom' and len(w) >= 3:
            cur.customs.append((w[1], ' '.join(w[2:]), where))
        elif w[0] == 'reflect' and len(w) >= 2:
            cur.reflects.extend(w[1:])
        elif w[0] == 'children' and len(w) >= 6 and len(w) % 2 == 0 and w[4] == 'owner':
            opts = dict(zip(w[6::2], w[7::2]))
            for k in opts:
                if k not in ('config', 'activity', 'ondel', 'dispatch') or (k == 'dispatch' and opts[k] != 'custom'):
                    raise Fail('%s: children takes config, activity, ondel or dispatch custom, not %s %s'
                               % (where, k, opts[k]))
            cur.children.append((w[1], w[2], w[3], w[5], opts.get('config', 'notifier'), where))
            cur.childOpts[w[2]] = opts
        elif w[0] == 'ignore' and len(w) >= 3:
            cur.ignores.append((w[1], ' '.join(w[2:]), where))
        elif w[0] == 'ignore':
            raise Fail('%s: ignore %s needs a reason' % (where, w[1] if len(w) > 1 else 'ATTR'))
        elif w[0] == 'replay' and len(w) >= 3:
            cur.replays.append((w[1], w[2:], where))
        else:
            raise Fail('%s: expected include, setting, handle, children, ignore, replay or end: %s' % (where, line))
    if cur is not None:
        raise Fail('%s: reactor %s not closed with end' % (cur.where, cur.name))
    if not out:
        raise Fail('%s: no reactor described' % path)
    return out


class ReactorGen:
    def __init__(self, gen, reactors):
        self.g, self.reactors = gen, reactors
        for r in reactors:
            self.check(r)

    def entity_attrs(self, r):
        if r.follows not in self.g.types:
            raise Fail('%s: %s follows unknown entity type %s' % (r.where, r.name, r.follows))
        return [a for a in self.g.types[r.follows].attrs if a.kind != 'op']

    def check(self, r):
        attrs = {a.name: a for a in self.entity_attrs(r)}
        seen = {}
        uses = [(s.attr, s.where) for s in r.settings] + [(h[0], h[2]) for h in r.handles] + \
               [(c[0], c[5]) for c in r.children] + [(i[0], i[2]) for i in r.ignores] + \
               [(c[0], c[2]) for c in r.customs]
        for n, where in uses:
            if n not in attrs:
                raise Fail('%s: %s has no attribute %s' % (where, r.follows, n))
            if n in seen:
                raise Fail('%s: %s is already described at %s' % (where, n, seen[n]))
            seen[n] = where
        for s in r.settings:
            a = attrs[s.attr]
            if a.kind != 'attr':
                raise Fail('%s: setting %s: only a plain attribute is a setting row' % (s.where, s.attr))
            fields = {f[1] for f in self.g.structs.get(a.vtype, [])}
            for _, _, f in s.values:
                if (f is None) != (not fields) or (f is not None and f not in fields):
                    raise Fail('%s: setting %s: %s' % (s.where, s.attr, 'name a field of %s for each tag' % a.vtype
                               if fields else 'a plain value has no field'))
        for c in r.children:
            if attrs[c[0]].kind != 'coll':
                raise Fail('%s: children %s: only an entity collection has child reactors' % (c[5], c[0]))
        missing = [a for a in attrs if a not in seen]
        if missing:
            raise Fail('%s: reactor %s follows %s but neither handles nor ignores %s '
                       '(give each a setting, handle, children, custom or ignore line)'
                       % (r.where, r.name, r.follows, ', '.join(missing)))
        for name, steps, where in r.replays:
            self.replay_handlers(r, steps, where)
        for a in r.immediates:
            if not self.keyed(r, a):
                raise Fail('%s: immediate: %s is not a collection' % (r.where, a))

    def keyed(self, r, attr):
        a = {x.name: x for x in self.entity_attrs(r)}[attr]
        return self.g.cpp(a.ktype) if a.kind in ('coll', 'map', 'refs') else None

    def handlers(self, r):
        """(handler, key kind or None) in description order, once each."""
        out = []
        for s in r.settings:
            out.append((s.handler, None))
        for attr, h, _ in r.handles:
            k = self.keyed(r, attr)
            if (h, k) not in out:
                out.append((h, k))
            if k and (h, None) not in out:
                out.append((h, None))
        return out

    def replay_handlers(self, r, steps, where):
        """The handlers a replay runs, in its order. `otherSettings` stands
        for the setting rows the replay names nowhere else, in description
        order, so that a new setting line joins the replay by itself."""
        steps = [st for st in steps if st != 'unguarded']
        if steps.count('otherSettings') > 1:
            raise Fail('%s: otherSettings twice in one replay' % where)
        if any(st.startswith('-') for st in steps) and 'otherSettings' not in steps:
            raise Fail('%s: a -ATTR step only keeps a row out of otherSettings' % where)
        named = [h for st in steps if st != 'otherSettings' for h in self.step_handler(r, st.lstrip('-'), where)]
        out = []
        for st in steps:
            if st == 'otherSettings':
                out += [s.handler for s in r.settings if s.handler not in named]
            elif not st.startswith('-'):
                out += self.step_handler(r, st, where)
        return out

    def step_handler(self, r, st, where):
        if st == 'settings':
            return [s.handler for s in r.settings]
        for s in r.settings:
            if st == s.attr:
                return [s.handler]
        for attr, h, _ in r.handles:
            if st in (attr, h):
                return [h]
        if st in ('handleNew', 'handleDel') or st in [x.partition(':')[0] for x in r.reflects]:
            return [st]
        raise Fail('%s: replay step %s is neither settings, a described attribute nor its handler' % (where, st))

    @staticmethod
    def short(name):
        return name.split('::')[-1]

    def paths(self, r):
        out = []
        for s in r.settings:
            for p in s.paths:
                if p not in out:
                    out.append(p)
        return out

    # -- the fragment included in the class body ---------------------------
    def header(self, r):
        E = '::' + r.follows
        o = ['// Generated from %s; edit that, not this file.' % r.path.split('/')[-1],
             '// Included in the body of %s, which defines live().' % r.name,
             ' public:',
             '  static constexpr char const kZelSignature[] = "void %s::";' % r.name]
        if r.settings:
            o.append('  using ZelSettingRow = ::Korvel::SettingRow<%s>;' % E)
            o.append('  // The setting rows in description order, and one of them by handler name.')
            o.append('  static std::vector<ZelSettingRow> const& zelSettings();')
            o.append('  static ZelSettingRow const& zelSetting(char const* handler);')
            for p in self.paths(r):
                o.append('  void zelSendSetting%s(ZelSettingRow const& row);' % self.g.cap(p) if p else
                         '  void zelSendSetting(ZelSettingRow const& row);')
        for h, k in self.handlers(r):
            o.append('  void %s(%s);' % (h, '%s const& key' % k if k else ''))
        for name, _, _ in r.replays:
            o.append('  void %s();' % name)
        for a in self.entity_attrs(r):
            if a.name in [i[0] for i in r.ignores] or a.name in [c[0] for c in r.children]:
                continue
            k = self.keyed(r, a.name)
            o.append('  void on%s(%s) override;' % (self.g.cap(a.name), '%s key' % k if k else ''))
            if a.name in r.immediates or (k and a.name in [c[0] for c in r.customs]):
                o.append('  void on%szelImmediate() override;' % self.g.cap(a.name))
        if r.reflects:
            o += ['  // The handlers the agent\'s tools may run by name, in their order.',
                  '  struct ZelHandlerRow {',
                  '    char const* name;',
                  '    void (%s::*handler)();' % self.short(r.name),
                  '    bool needsInitialized;',
                  '  };',
                  '  static std::vector<ZelHandlerRow> const& zelHandlerRows();']
        for c in r.children:
            o.extend(self.family_decls(r, c))
        return '\n'.join(o) + '\n'

    def child_types(self, r, c):
        attr, member, cls, owner, getter, _ = c
        a = {x.name: x for x in self.entity_attrs(r)}[attr]
        return '::' + a.vtype, self.g.cpp(a.ktype), self.g.types[a.vtype].key[0]

    def family_decls(self, r, c):
        attr, m, cls, owner, getter, _ = c
        E, K, _ = self.child_types(r, c)
        M, A = self.g.cap(m), self.g.cap(attr)
        return [
            '  // One %s per entry of the configuration\'s %s.' % (cls, attr),
            '  class %s;' % cls,
            '  using %sIterator = Zel::HashMap<%s, Zel::Ptr<%s>>::IteratorConst;' % (M, K, cls),
            '  Zel::Ptr<%s> new%s(Zel::Ptr<%s const> const& config);' % (cls, M, E),
            '  void %sIs(Zel::Ptr<%s const> const& config);' % (m, E),
            '  Zel::Ptr<%s const> %sDel(%s id);' % (E, m, K),
            '  Zel::Ptr<%s const> %sDel(%sIterator const& it);' % (E, m, M),
            '  void %sDelAll();' % m,
            '  Zel::Ptr<%s const> %s(%s id) const;' % (E, m, K),
            '  Zel::Ptr<%s> %sReactor(%s id) const { return %s_.at(id); }' % (cls, m, K, m),
            '  size_t %sCount() const { return %s_.size(); }' % (m, m),
            '  void zel_handle%s(%s* reactor);' % (M, cls),
            '  void handle%sSync();' % M,
            '  void on%s(%s id) override;' % (A, K),
            '  void on%szelImmediate() override;' % A,
            ' private:',
            '  ReactorColl<%s, %s> %s_;' % (K, cls, m),
            ' public:']

    # -- the generated source ------------------------------------------------
    def source(self, r, header_include):
        R = 'ZelReactor'
        E = '::' + r.follows
        o = ['// Generated from %s; edit that, not this file.' % r.path.split('/')[-1],
             '#include "%s"' % header_include]
        o.extend('#include "%s"' % i for i in r.includes)
        o += ['#include <stdexcept>', '#include <string>']
        o += ['', 'namespace Korvel {', '', 'using ZelReactor = %s;' % r.name]
        if r.settings:
            o += ['', 'std::vector<ZelReactor::ZelSettingRow> const& ZelReactor::zelSettings() {',
                  '  using Row = ZelSettingRow;', '  using V = std::vector<U32>;',
                  '  static std::vector<Row> const rows = {']
            for s in r.settings:
                kind = 'Row::FlagValue' if s.kind == 'flag' else 'Row::U32Value'
                tags = ', '.join(v[0] for v in s.values)
                dflts = ', '.join(('1' if v[1] == 'true' else '0') if v[1] in ('true', 'false') else v[1] for v in s.values)
                vals = ', '.join('c.%s()%s' % (s.attr, '.' + v[2] if v[2] else '') for v in s.values)
                if s.convert:
                    vals = '%s(%s)' % (s.convert, vals)
                o.append('      {"%s", "%s", %s, {%s}, {%s}, [](%s const& c) { return V{%s}; }, Row::%s},'
                         % (s.handler, s.op, kind, tags, dflts, E, vals, s.trace))
            o += ['  };', '  return rows;', '}', '',
                  'ZelReactor::ZelSettingRow const& ZelReactor::zelSetting(char const* handler) {',
                  '  for (auto const& row : zelSettings())',
                  '    if (std::string(row.handler) == handler) return row;',
                  '  throw std::out_of_range(std::string("%s has no setting row for ") + handler);' % r.name,
                  '}', '']
            for i, s in enumerate(r.settings):
                if s.handwritten:
                    continue
                calls = ' '.join('zelSendSetting%s(zelSettings()[%d]);' % (self.g.cap(p) if p else '', i) for p in s.paths)
                o.append('void %s::%s() { %s }' % (R, s.handler, calls))
        o.append('')
        hmap = {s.attr: s.handler for s in r.settings}
        hmap.update({h[0]: h[1] for h in r.handles})
        for a in self.entity_attrs(r):
            if a.name not in hmap:
                continue
            k = self.keyed(r, a.name)
            if k:
                o.append('void %s::on%s(%s key) { if (live()) %s(key); }' % (R, self.g.cap(a.name), k, hmap[a.name]))
            else:
                o.append('void %s::on%s() { if (live()) %s(); }' % (R, self.g.cap(a.name), hmap[a.name]))
            if a.name in r.immediates:
                o.append('void %s::on%szelImmediate() { if (live()) %s(); }' % (R, self.g.cap(a.name), hmap[a.name]))
        if r.reflects:
            o += ['', 'std::vector<%s::ZelHandlerRow> const& %s::zelHandlerRows() {' % (R, R),
                  '  using H = void (%s::*)();' % R,
                  '  static std::vector<ZelHandlerRow> const rows = {']
            for x in r.reflects:
                h, _, need = x.partition(':')
                if need not in ('', 'initialized'):
                    raise Fail('%s: reflect %s: only :initialized may follow a handler' % (r.where, x))
                o.append('      {"%s", static_cast<H>(&%s::%s), %s},' % (h, R, h, 'true' if need else 'false'))
            o += ['  };', '  return rows;', '}']
        for name, steps, where in r.replays:
            guarded = 'unguarded' not in steps
            hs = self.replay_handlers(r, steps, where)
            o += ['', '// Each step first looks whether an earlier one got the reactor marked.' if guarded else
                  '// Every step runs, whatever an earlier one did.',
                  'void %s::%s() {' % (R, name),
                  '  using H = void (%s::*)();' % R,
                  '  static H const order[] = {%s};' % ', '.join('static_cast<H>(&%s::%s)' % (R, h) for h in hs),
                  '  for (H h : order) {']
            if guarded:
                o.append('    if (zelMarkedForDeletion()) return;')
            o += ['    (this->*h)();', '  }', '}']
        for c in r.children:
            o += [''] + self.family_defs(r, c)
        o += ['', '}  // namespace Korvel']
        return '\n'.join(o) + '\n'

    def family_defs(self, r, c):
        attr, m, cls, owner, getter, _ = c
        E, K, key = self.child_types(r, c)
        M, A, P = self.g.cap(m), self.g.cap(attr), 'ZelReactor'
        C = '%s::%s' % (P, cls)
        opts = r.childOpts.get(m, {})
        activity = opts.get('activity', 'zelFwkActivity()')
        ondel = ['  %s(id);' % opts['ondel']] if 'ondel' in opts else []
        dispatch = [] if opts.get('dispatch') == 'custom' else [
            'void %s::on%s(%s id) {' % (P, A, K),
            '  auto cfg = %s();' % getter,
            '  if (!cfg) return;',
            '  if (auto entry = cfg->%s(id)) %sIs(entry);' % (attr, m),
            '  else %sDel(id);' % m,
            '}',
            'void %s::on%szelImmediate() { handle%sSync(); }' % (P, A, M)]
        return [
            'Zel::Ptr<%s> %s::new%s(Zel::Ptr<%s const> const& config) {' % (C, P, M, E),
            '  Zel::Ptr<%s> r = new %s(%s, config, this);' % (cls, cls, activity),
            '  r->hasNotificationActiveIs(true);',
            '  %s_.insert(config->%s(), r);' % (m, key),
            '  return r;',
            '}',
            'void %s::%sIs(Zel::Ptr<%s const> const& config) {' % (P, m, E),
            '  if (!config)',
            '    Zel::throwRangeException(',
            '        "null _%s parameter to mutator for %s::%s not allowed\\"");' % (m, r.name, m),
            '  %s_.follow(this, config->%s(), config, [&] { return new%s(config); });' % (m, key, M),
            '}',
            'Zel::Ptr<%s const> %s::%sDel(%s id) {' % (E, P, m, K),
            '  if (!%s_.contains(id)) return nullptr;' % m,
            '  auto followed = %s_.retire(id, [](%s& r) { r.%s(nullptr); });' % (m, cls, owner)] + ondel + [
            '  return followed;',
            '}',
            'Zel::Ptr<%s const> %s::%sDel(%sIterator const& it) { return it ? %sDel(it.key()) : nullptr; }'
            % (E, P, m, M, m),
            'void %s::%sDelAll() {' % (P, m),
            '  for (auto it = %s_.iterator(); it; ++it) %sDel(it);' % (m, m),
            '}',
            'Zel::Ptr<%s const> %s::%s(%s id) const {' % (E, P, m, K),
            '  return %s_.followed(id);' % m,
            '}',
            'void %s::zel_handle%s(%s* reactor) {' % (P, M, cls),
            '  if (reactor) reactor->handleDel();',
            '}',
            'void %s::handle%sSync() {' % (P, M),
            '  auto cfg = %s();' % getter,
            '  if (!cfg) return;',
            '  for (auto it = cfg->%sIteratorConst(); it; ++it) %sIs(it.value());' % (attr, m),
            '  for (auto it = %s_.iterator(); it; ++it)' % m,
            '    if (!cfg->%s(it.key())) %sDel(it.key());' % (attr, m),
            '}'] + dispatch


def reactor_main(argv):
    # argv: --reactor OUT.h OUT.cpp HEADER-INCLUDE REACTOR.zel ENTITIES.zel...
    if len(argv) < 6:
        print('usage: zelgen.py --reactor OUT.h OUT.cpp HEADER REACTOR.zel ENTITIES.zel...', file=sys.stderr)
        return 2
    out_h, out_cpp, include, desc, entities = argv[1], argv[2], argv[3], argv[4], argv[5:]
    try:
        g = Gen(*parse(entities))
        reactors = parse_reactors(desc)
        if len(reactors) != 1:
            raise Fail('%s: describe one reactor per file' % desc)
        rg = ReactorGen(g, reactors)
        h, c = rg.header(reactors[0]), rg.source(reactors[0], include)
    except Fail as e:
        print('zelgen: %s' % e, file=sys.stderr)
        return 1
    write_changed(((out_h, h), (out_cpp, c)))
    return 0

if __name__ == '__main__':
    sys.exit(main(sys.argv))
