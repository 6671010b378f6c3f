object LexPascal: TLibSyntAnalyzer
  Formats = <
    item
      DisplayName = 'Default'
      Font.Color = clBlack
    end
    item
      DisplayName = 'Comment'
      Font.Color = clGreen
      Font.Style = [fsItalic]
    end
    item
      DisplayName = 'String'
      Font.Color = clBlue
    end
    item
      DisplayName = 'Number'
      Font.Color = clTeal
    end
    item
      DisplayName = 'Keyword'
      Font.Color = clNavy
      Font.Style = [fsBold]
    end
    item
      DisplayName = 'Symbol'
      Font.Color = clMaroon
    end
    item
      DisplayName = 'Identifier'
      Font.Color = clBlack
    end
    item
      DisplayName = 'Preprocessor'
      Font.Color = clPurple
    end
    item
      DisplayName = 'Bracket match'
      Font.Color = clNone
      Font.Style = [fsBold]
      BgColor = clSkyBlue
    end
    item
      DisplayName = 'Marked block'
      Font.Color = clHighlightText
      BgColor = clHighlight
      FormatType = ftColor
    end
    item
      DisplayName = 'Search match'
      Font.Color = clBlack
      BgColor = clYellow
      FormatType = ftColor
    end
    item
      DisplayName = 'Current line'
      BgColor = clCream
      FormatType = ftBackGround
    end
    item
      DisplayName = 'Collapse mark'
      Font.Color = clGray
      FormatType = ftColor
      BorderTypeLeft = blSolid
      BorderColorLeft = clGray
      BorderTypeTop = blSolid
      BorderColorTop = clGray
      BorderTypeRight = blSolid
      BorderColorRight = clGray
      BorderTypeBottom = blSolid
      BorderColorBottom = clGray
    end>
  TokenRules = <
    item
      DisplayName = 'directive'
      StyleName = 'Preprocessor'
      TokenType = 9
      Expression = '\{\$[^}]*\}? | \(\*\$(?s).*?(\*\)|\Z)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'comment braces'
      StyleName = 'Comment'
      TokenType = 1
      Expression = '\{[^}]*\}?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'comment block'
      StyleName = 'Comment'
      TokenType = 1
      Expression = '\(\*(?s).*?(\*\)|\Z)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'comment line'
      StyleName = 'Comment'
      TokenType = 1
      Expression = '//[^\r\n]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'string'
      StyleName = 'String'
      TokenType = 4
      Expression = #39'([^'#39'\r\n]|'#39#39')*'#39'?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'char'
      StyleName = 'String'
      TokenType = 8
      Expression = '\#(\$\h+|\d+)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'hex number'
      StyleName = 'Number'
      TokenType = 7
      Expression = '\$[\h_]+'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'octal number'
      StyleName = 'Number'
      TokenType = 5
      Expression = '&[0-7_]+'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'binary number'
      StyleName = 'Number'
      TokenType = 5
      Expression = '%[01_]+'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'float number'
      StyleName = 'Number'
      TokenType = 6
      Expression = '\d[\d_]*(\.\d[\d_]*(e[-+]?\d+)? | e[-+]?\d+)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'number'
      StyleName = 'Number'
      TokenType = 5
      Expression = '\d[\d_]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'forward type'
      StyleName = 'Keyword'
      TokenType = 12
      Expression =
        '(class|interface|dispinterface|object)\b(?=\s*(\([^()]*\))?\s' +
        '*;) | class\b(?=\s+of\b)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'identifier'
      StyleName = 'Identifier'
      TokenType = 2
      Expression = '&?[a-z_]\w*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'symbol'
      StyleName = 'Symbol'
      TokenType = 3
      Expression = ':=|\.\.|<>|<=|>=|[-+*/]=|\*\*|>< | [-+*/=<>:;,.^@()\[\]]'
      ColumnFrom = 0
      ColumnTo = 0
    end>
  BlockRules = <
    item
      DisplayName = 'Keywords'
      StyleName = 'Keyword'
      BlockType = btTagDetect
      ConditionList = <
        item
          TagList.Strings = (
            'abstract'
            'and'
            'array'
            'as'
            'asm'
            'assembler'
            'begin'
            'bitpacked'
            'case'
            'cdecl'
            'class'
            'const'
            'constructor'
            'deprecated'
            'destructor'
            'dispinterface'
            'div'
            'do'
            'downto'
            'dynamic'
            'else'
            'end'
            'except'
            'exports'
            'external'
            'file'
            'finalization'
            'finally'
            'for'
            'forward'
            'function'
            'generic'
            'goto'
            'helper'
            'if'
            'implementation'
            'in'
            'inherited'
            'initialization'
            'inline'
            'interface'
            'is'
            'label'
            'library'
            'mod'
            'nil'
            'not'
            'object'
            'of'
            'on'
            'operator'
            'or'
            'out'
            'overload'
            'override'
            'packed'
            'platform'
            'private'
            'procedure'
            'program'
            'property'
            'protected'
            'public'
            'published'
            'raise'
            'record'
            'reintroduce'
            'repeat'
            'resourcestring'
            'safecall'
            'sealed'
            'set'
            'shl'
            'shr'
            'specialize'
            'stdcall'
            'strict'
            'string'
            'then'
            'threadvar'
            'to'
            'try'
            'type'
            'unit'
            'until'
            'uses'
            'var'
            'virtual'
            'while'
            'with'
            'xor')
          TokenTypes = 4
          IgnoreCase = True
        end>
      HighlightPos = cpAny
      TokenType = 10
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Region'
      ConditionList = <
        item
          TagList.Strings = (
            '\{\$region\b')
          CondType = tcMask
          TokenTypes = 512
        end>
      BlockEnd = 'Region end'
      HighlightPos = cpAny
      CollapseFmt = '%s0'
      IgnoreAsParent = True
    end
    item
      DisplayName = 'Region end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            '\{\$endregion\b')
          CondType = tcMask
          TokenTypes = 512
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Conditional'
      ConditionList = <
        item
          TagList.Strings = (
            '\{\$if(def|ndef|opt)?\b')
          CondType = tcMask
          TokenTypes = 512
        end>
      BlockEnd = 'Conditional end'
      DisplayInTree = False
      HighlightPos = cpAny
      CollapseFmt = '%s0 ...'
      IgnoreAsParent = True
    end
    item
      DisplayName = 'Conditional end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            '\{\$(endif|ifend)\b')
          CondType = tcMask
          TokenTypes = 512
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Method'
      ConditionList = <
        item
          TokenTypes = 4
        end
        item
          TagList.Strings = (
            '.')
          TokenTypes = 8
        end
        item
          TokenTypes = 4
        end
        item
          TagList.Strings = (
            'constructor'
            'destructor'
            'function'
            'operator'
            'procedure')
          TokenTypes = 1024
          IgnoreCase = True
        end>
      IdentIndex = -3
      BlockEnd = 'End'
      NotCollapsed = True
      NameFmt = '%s-1~s-3'
      RefToCondEnd = True
      HighlightPos = cpAny
      CancelNextRules = True
      NoEndRule = True
      IgnoreAsParent = True
    end
    item
      DisplayName = 'Procedure'
      ConditionList = <
        item
          TagList.Strings = (
            '.')
          CondType = tcNotEqual
        end
        item
          TokenTypes = 4
        end
        item
          TagList.Strings = (
            'constructor'
            'destructor'
            'function'
            'operator'
            'procedure')
          TokenTypes = 1024
          IgnoreCase = True
        end>
      IdentIndex = -1
      BlockEnd = 'End'
      NotCollapsed = True
      RefToCondEnd = True
      HighlightPos = cpAny
      CancelNextRules = True
      NoEndRule = True
      IgnoreAsParent = True
    end
    item
      DisplayName = 'Class'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            'class'
            'dispinterface'
            'interface'
            'object'
            'record')
          TokenTypes = 1024
          IgnoreCase = True
        end
        item
          TagList.Strings = (
            'bitpacked'
            'packed')
          CondType = tcSkip
          IgnoreCase = True
        end
        item
          TagList.Strings = (
            '=')
          TokenTypes = 8
        end
        item
          TokenTypes = 4
        end>
      BlockEnd = 'End'
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '%s0~s[=]-1 ...'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Case'
      StyleName = 'Bracket match'
      BlockName = 'Class'
      StrictParent = True
      NotParent = True
      ConditionList = <
        item
          TagList.Strings = (
            'case')
          TokenTypes = 1024
          IgnoreCase = True
        end>
      BlockEnd = 'End'
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      DrawStaple = True
      CollapseFmt = '%s0 ...'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Begin'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            'asm'
            'begin'
            'try')
          TokenTypes = 1024
          IgnoreCase = True
        end>
      BlockEnd = 'End'
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      DrawStaple = True
      CollapseFmt = '%s0 ...'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'End'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            'end')
          TokenTypes = 1024
          IgnoreCase = True
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Repeat'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            'repeat')
          TokenTypes = 1024
          IgnoreCase = True
        end>
      BlockEnd = 'Until'
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      DrawStaple = True
      CollapseFmt = 'repeat ...'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Until'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            'until')
          TokenTypes = 1024
          IgnoreCase = True
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Comment block'
      ConditionList = <
        item
          TagList.Strings = (
            '(\{|\(\*).*\r?\n')
          CondType = tcMask
          TokenTypes = 2
        end>
      DisplayInTree = False
      HighlightPos = cpAny
      CollapseFmt = '{...}'
      NoEndRule = True
      IgnoreAsParent = True
    end
    item
      DisplayName = 'Parentheses'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            '(')
          TokenTypes = 8
        end>
      BlockEnd = 'Parentheses end'
      NotCollapsed = True
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Parentheses end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            ')')
          TokenTypes = 8
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Brackets'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            '[')
          TokenTypes = 8
        end>
      BlockEnd = 'Brackets end'
      NotCollapsed = True
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Brackets end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            ']')
          TokenTypes = 8
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end>
  CodeTemplates = <
    item
      Name = 'begin'
      Description = 'compound statement'
      Code.Strings = (
        'begin'
        '  |'
        'end;')
    end
    item
      Name = 'if'
      Description = 'conditional statement'
      Code.Strings = (
        'if | then'
        'begin'
        'end;')
    end
    item
      Name = 'ifelse'
      Description = 'conditional with alternative'
      Code.Strings = (
        'if | then'
        'begin'
        'end'
        'else'
        'begin'
        'end;')
    end
    item
      Name = 'for'
      Description = 'counting loop'
      Code.Strings = (
        'for i := 0 to | do'
        'begin'
        'end;')
    end
    item
      Name = 'while'
      Description = 'loop with condition'
      Code.Strings = (
        'while | do'
        'begin'
        'end;')
    end
    item
      Name = 'try'
      Description = 'protected block'
      Code.Strings = (
        'try'
        '  |'
        'finally'
        'end;')
    end
    item
      Name = 'proc'
      Description = 'procedure'
      Code.Strings = (
        'procedure |;'
        'begin'
        'end;')
    end
    item
      Name = 'func'
      Description = 'function'
      Code.Strings = (
        'function |: Integer;'
        'begin'
        '  Result := 0;'
        'end;')
    end
    item
      Name = 'class'
      Description = 'class type'
      Code.Strings = (
        'T| = class(TObject)'
        'private'
        'public'
        'end;')
    end>
  SubAnalyzers = <>
  SampleText.Strings = (
    '{ Sample Pascal source }'
    'unit Sample;'
    '{$mode objfpc}{$H+}'
    'interface'
    'type'
    '  TPoint = record'
    '    X, Y: Integer;'
    '  end;'
    ''
    'function Scale(const P: TPoint; F: Double): Double;'
    ''
    'implementation'
    ''
    'function Scale(const P: TPoint; F: Double): Double;'
    'var S: string;'
    'begin'
    '  S := '#39'it'#39#39's'#39'#13#10; // line comment'
    '  Result := (P.X + P.Y) * F + $1F + 1.5e3;'
    'end;'
    ''
    'end.')
  TokenTypeNames.Strings = (
    'Unknown'
    'Comment'
    'Identifier'
    'Symbol'
    'String'
    'Integer const'
    'Float const'
    'Hex const'
    'Char const'
    'Preprocessor'
    'Keyword'
    'Delimiter'
    'Forward type')
  MarkedBlockStyle = 'Marked block'
  SearchMatchStyle = 'Search match'
  CurrentLineStyle = 'Current line'
  DefaultStyleName = 'Default'
  CollapseStyleName = 'Collapse mark'
  Extentions = 'pas pp dpr dpk lpr'
  LexerName = 'Pascal'
  Notes.Strings = (
    'Keywords are compared without letter case and get token type 10.'
    'begin, try, asm, case (outside record types) and class-like types are ranges closed'
    'by end; a type declared forward (class; class of; class(TBase);) is found by its'
    'own token rule (type 12) so that it opens no range.'
    'Procedure headings are tree entries closed at once; they never fold.'
    'Brace and (* *) comments may span lines and end at the text end when unterminated;'
    'strings end at the line end.')
  LineComment = '//'
  Charset = DEFAULT_CHARSET
end
