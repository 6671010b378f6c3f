object LexSQL: TLibSyntAnalyzer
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
      DisplayName = 'Variable'
      Font.Color = clPurple
    end
    item
      DisplayName = 'Quoted identifier'
      Font.Color = clOlive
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
      DisplayName = 'comment block'
      StyleName = 'Comment'
      TokenType = 1
      Expression = '/\*(?s).*?(\*/|\Z)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'comment line'
      StyleName = 'Comment'
      TokenType = 1
      Expression = '--[^\r\n]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'string'
      StyleName = 'String'
      TokenType = 4
      Expression =
        'e'#39'([^'#39'\\]|\\[\s\S]|'#39#39')*'#39'? | [nb]?'#39'([^'#39']|'#39#39')*'#39'? | \$(\w*)\$(?' +
        's).*?(\$\3\$|\Z)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'hex number'
      StyleName = 'Number'
      TokenType = 7
      Expression = '0x\h+ | x'#39'\h*'#39'?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'float number'
      StyleName = 'Number'
      TokenType = 6
      Expression = '(\d+\.\d* | \.\d+)(e[-+]?\d+)? | \d+e[-+]?\d+'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'number'
      StyleName = 'Number'
      TokenType = 5
      Expression = '\d+'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'quoted identifier'
      StyleName = 'Quoted identifier'
      TokenType = 2
      Expression = '"([^"\r\n]|"")*"?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'variable'
      StyleName = 'Variable'
      TokenType = 2
      Expression = '[:@]{1,2}[a-z_]\w* | \$\d+ | \?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'identifier'
      StyleName = 'Identifier'
      TokenType = 2
      Expression = '[a-z_]\w*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'delimiter'
      StyleName = 'Symbol'
      TokenType = 11
      Expression = ';'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'symbol'
      StyleName = 'Symbol'
      TokenType = 3
      Expression = '::|<>|<=|>=|!=|\|\||->>?|[-+*/%=<>.,()\[\]&|^~!]'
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
            'abort'
            'absolute'
            'action'
            'add'
            'after'
            'aggregate'
            'all'
            'allocate'
            'alter'
            'always'
            'analyze'
            'and'
            'any'
            'are'
            'array'
            'as'
            'asc'
            'asensitive'
            'assertion'
            'at'
            'atomic'
            'authorization'
            'autoincrement'
            'avg'
            'before'
            'begin'
            'between'
            'bigint'
            'binary'
            'bit'
            'blob'
            'boolean'
            'both'
            'breadth'
            'by'
            'bytea'
            'call'
            'called'
            'cascade'
            'cascaded'
            'case'
            'cast'
            'catalog'
            'char'
            'character'
            'check'
            'checkpoint'
            'close'
            'cluster'
            'coalesce'
            'collate'
            'collation'
            'column'
            'columns'
            'comment'
            'commit'
            'committed'
            'concurrently'
            'condition'
            'conflict'
            'connect'
            'connection'
            'constraint'
            'constraints'
            'continue'
            'copy'
            'count'
            'create'
            'cross'
            'cube'
            'current'
            'current_date'
            'current_role'
            'current_time'
            'current_timestamp'
            'current_user'
            'cursor'
            'cycle'
            'data'
            'database'
            'date'
            'day'
            'deallocate'
            'dec'
            'decimal'
            'declare'
            'default'
            'deferrable'
            'deferred'
            'delete'
            'depth'
            'desc'
            'describe'
            'deterministic'
            'disconnect'
            'distinct'
            'do'
            'domain'
            'double'
            'drop'
            'dynamic'
            'each'
            'else'
            'elseif'
            'elsif'
            'end'
            'escape'
            'except'
            'exception'
            'exec'
            'execute'
            'exists'
            'exit'
            'explain'
            'extension'
            'external'
            'extract'
            'false'
            'fetch'
            'filter'
            'first'
            'float'
            'following'
            'for'
            'foreign'
            'found'
            'from'
            'full'
            'function'
            'functions'
            'generated'
            'get'
            'global'
            'go'
            'grant'
            'group'
            'grouping'
            'handler'
            'having'
            'hold'
            'hour'
            'identity'
            'if'
            'ilike'
            'immediate'
            'in'
            'index'
            'indexes'
            'inherit'
            'initially'
            'inner'
            'inout'
            'input'
            'insert'
            'instead'
            'int'
            'integer'
            'intersect'
            'interval'
            'into'
            'is'
            'isolation'
            'iterate'
            'join'
            'json'
            'key'
            'language'
            'large'
            'last'
            'lateral'
            'leading'
            'leave'
            'left'
            'level'
            'like'
            'limit'
            'listen'
            'local'
            'localtime'
            'localtimestamp'
            'lock'
            'loop'
            'match'
            'materialized'
            'max'
            'merge'
            'min'
            'minute'
            'mode'
            'modifies'
            'month'
            'names'
            'national'
            'natural'
            'nchar'
            'nclob'
            'new'
            'next'
            'no'
            'none'
            'not'
            'nothing'
            'notify'
            'null'
            'nullif'
            'nulls'
            'numeric'
            'object'
            'of'
            'off'
            'offset'
            'old'
            'on'
            'only'
            'open'
            'option'
            'or'
            'order'
            'ordinality'
            'out'
            'outer'
            'over'
            'overlaps'
            'owned'
            'owner'
            'partition'
            'percent'
            'perform'
            'placing'
            'preceding'
            'precision'
            'prepare'
            'preserve'
            'primary'
            'prior'
            'privileges'
            'procedure'
            'public'
            'raise'
            'range'
            'read'
            'reads'
            'real'
            'recursive'
            'ref'
            'references'
            'referencing'
            'refresh'
            'reindex'
            'relative'
            'release'
            'rename'
            'repeat'
            'repeatable'
            'replace'
            'reset'
            'restart'
            'restrict'
            'result'
            'return'
            'returning'
            'returns'
            'revoke'
            'right'
            'role'
            'rollback'
            'rollup'
            'routine'
            'row'
            'rows'
            'rule'
            'savepoint'
            'schema'
            'scroll'
            'search'
            'second'
            'security'
            'select'
            'sequence'
            'serial'
            'serializable'
            'session'
            'session_user'
            'set'
            'setof'
            'sets'
            'share'
            'show'
            'similar'
            'simple'
            'smallint'
            'some'
            'sql'
            'sqlstate'
            'start'
            'statement'
            'statistics'
            'stored'
            'substring'
            'sum'
            'symmetric'
            'system'
            'system_user'
            'table'
            'tables'
            'tablespace'
            'temp'
            'template'
            'temporary'
            'text'
            'then'
            'ties'
            'time'
            'timestamp'
            'to'
            'trailing'
            'transaction'
            'treat'
            'trigger'
            'trim'
            'true'
            'truncate'
            'type'
            'unbounded'
            'uncommitted'
            'union'
            'unique'
            'unknown'
            'unlisten'
            'unlogged'
            'until'
            'update'
            'usage'
            'user'
            'using'
            'uuid'
            'vacuum'
            'valid'
            'value'
            'values'
            'varchar'
            'varying'
            'verbose'
            'view'
            'views'
            'volatile'
            'when'
            'whenever'
            'where'
            'while'
            'window'
            'with'
            'within'
            'without'
            'work'
            'write'
            'xml'
            'year'
            'zone')
          TokenTypes = 4
          IgnoreCase = True
        end>
      HighlightPos = cpAny
      TokenType = 10
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Comment block'
      ConditionList = <
        item
          TagList.Strings = (
            '/\*.*\r?\n')
          CondType = tcMask
          TokenTypes = 2
        end>
      DisplayInTree = False
      HighlightPos = cpAny
      CollapseFmt = '/* ... */'
      NoEndRule = True
      IgnoreAsParent = True
    end
    item
      DisplayName = 'Begin'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            'begin'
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
      DisplayName = 'End'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            'for'
            'if'
            'loop'
            'repeat'
            'while')
          CondType = tcNotEqual
          IgnoreCase = True
        end
        item
          TagList.Strings = (
            'end')
          TokenTypes = 1024
          IgnoreCase = True
        end>
      RefToCondEnd = True
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Create'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TokenTypes = 4
        end
        item
          CondType = tcSkip
          TokenTypes = 1024
        end
        item
          TagList.Strings = (
            'create')
          TokenTypes = 1024
          IgnoreCase = True
        end>
      BlockEnd = 'Create end'
      DynHighlight = dhBound
      HighlightPos = cpBound
      DrawStaple = True
      CollapseFmt = '%s0 ...'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Create end'
      BlockName = 'Create'
      StrictParent = True
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            ';')
          TokenTypes = 2048
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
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
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      CollapseFmt = '(...)'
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
    end>
  CodeTemplates = <
    item
      Name = 'sel'
      Description = 'query'
      Code.Strings = (
        'SELECT |'
        'FROM '
        'WHERE ;')
    end
    item
      Name = 'ins'
      Description = 'insert rows'
      Code.Strings = (
        'INSERT INTO | ()'
        'VALUES ();')
    end
    item
      Name = 'upd'
      Description = 'update rows'
      Code.Strings = (
        'UPDATE |'
        'SET '
        'WHERE ;')
    end
    item
      Name = 'ct'
      Description = 'create table'
      Code.Strings = (
        'CREATE TABLE | ('
        '  id INTEGER PRIMARY KEY'
        ');')
    end
    item
      Name = 'case'
      Description = 'case expression'
      Code.Strings = (
        'CASE WHEN | THEN '
        '     ELSE '
        'END')
    end>
  SubAnalyzers = <>
  SampleText.Strings = (
    '-- Sample SQL'
    'CREATE TABLE IF NOT EXISTS point ('
    '  id    INTEGER PRIMARY KEY,'
    '  name  VARCHAR(40) DEFAULT '#39'it'#39#39's'#39','
    '  x     NUMERIC(10, 2) CHECK (x >= 0.5e1)'
    ');'
    '/* query */'
    'SELECT p.id, CASE WHEN p.x > 1 THEN "x" ELSE NULL END AS label'
    '  FROM point p'
    ' WHERE p.name LIKE :pattern AND p.id <> 0x1F;')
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
    'Delimiter')
  MarkedBlockStyle = 'Marked block'
  SearchMatchStyle = 'Search match'
  CurrentLineStyle = 'Current line'
  DefaultStyleName = 'Default'
  CollapseStyleName = 'Collapse mark'
  Extentions = 'sql'
  LexerName = 'SQL::SQL'
  Notes.Strings = (
    'Keywords are compared without letter case and get token type 10.'
    'A CREATE statement is a range from the name it creates up to its closing delimiter;'
    'inside BEGIN ... END the'
    'delimiter does not close it (the end rule asks for CREATE as the innermost parent).'
    'END followed by IF, LOOP, WHILE, REPEAT or FOR closes nothing. Parentheses fold.'
    'Strings: plain with doubled quotes, E-strings with backslash escapes,'
    'dollar-quoted bodies; quoted identifiers in double quotes.')
  LineComment = '--'
  Charset = DEFAULT_CHARSET
end
