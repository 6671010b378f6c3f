object LexMySQL: TLibSyntAnalyzer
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
      Expression = '(--(?=\s|$) | \#)[^\r\n]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'string'
      StyleName = 'String'
      TokenType = 4
      Expression = '[nb]?'#39'([^'#39'\\]|\\[\s\S]|'#39#39')*'#39'? | "([^"\\]|\\[\s\S]|"")*"?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'hex number'
      StyleName = 'Number'
      TokenType = 7
      Expression = '0x\h+ | x'#39'\h*'#39'? | 0b[01]+'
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
      Expression = '`([^`\r\n]|``)*`?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'variable'
      StyleName = 'Variable'
      TokenType = 2
      Expression = '@@?([a-z_$.][\w$.]* | '#39'[^'#39'\r\n]*'#39') | \?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'identifier'
      StyleName = 'Identifier'
      TokenType = 2
      Expression = '[a-z_$]\w*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'delimiter'
      StyleName = 'Symbol'
      TokenType = 11
      Expression = ';|(?<=^[\t\x20]*end[\t\x20]*)(//|\$\$)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'symbol'
      StyleName = 'Symbol'
      TokenType = 3
      Expression =
        ':=|<=>|<>|<=|>=|!=|\|\||&&|<<|>>|->>?|[-+*/%=<>.,()\[\]&|^~!' +
        ':]'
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
            'accessible'
            'action'
            'add'
            'after'
            'aggregate'
            'algorithm'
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
            'auto_increment'
            'autoincrement'
            'avg'
            'avg_row_length'
            'before'
            'begin'
            'between'
            'bigint'
            'binary'
            'binlog'
            'bit'
            'blob'
            'boolean'
            'both'
            'breadth'
            'btree'
            'by'
            'bytea'
            'call'
            'called'
            'cascade'
            'cascaded'
            'case'
            'cast'
            'catalog'
            'change'
            'char'
            'character'
            'charset'
            'check'
            'checkpoint'
            'checksum'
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
            'compressed'
            'concurrent'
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
            'databases'
            'date'
            'datetime'
            'day'
            'day_hour'
            'day_microsecond'
            'day_minute'
            'day_second'
            'deallocate'
            'dec'
            'decimal'
            'declare'
            'default'
            'deferrable'
            'deferred'
            'definer'
            'delay_key_write'
            'delayed'
            'delete'
            'delimiter'
            'depth'
            'desc'
            'describe'
            'deterministic'
            'disconnect'
            'distinct'
            'distinctrow'
            'div'
            'do'
            'domain'
            'double'
            'drop'
            'dual'
            'duplicate'
            'dynamic'
            'each'
            'else'
            'elseif'
            'elsif'
            'enclosed'
            'end'
            'engine'
            'engines'
            'enum'
            'errors'
            'escape'
            'escaped'
            'events'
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
            'fields'
            'file'
            'filter'
            'first'
            'float'
            'flush'
            'following'
            'for'
            'force'
            'foreign'
            'found'
            'from'
            'full'
            'fulltext'
            'function'
            'functions'
            'generated'
            'geometry'
            'get'
            'global'
            'go'
            'grant'
            'group'
            'grouping'
            'handler'
            'hash'
            'having'
            'high_priority'
            'hold'
            'hour'
            'hour_microsecond'
            'hour_minute'
            'hour_second'
            'identity'
            'if'
            'ignore'
            'ilike'
            'immediate'
            'in'
            'index'
            'indexes'
            'infile'
            'inherit'
            'initially'
            'inner'
            'inout'
            'input'
            'insert'
            'insert_method'
            'instead'
            'int'
            'int1'
            'int2'
            'int3'
            'int4'
            'int8'
            'integer'
            'intersect'
            'interval'
            'into'
            'invoker'
            'is'
            'isolation'
            'iterate'
            'join'
            'json'
            'key'
            'keys'
            'kill'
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
            'linear'
            'lines'
            'listen'
            'load'
            'local'
            'localtime'
            'localtimestamp'
            'lock'
            'logs'
            'long'
            'longblob'
            'longtext'
            'loop'
            'low_priority'
            'master_heartbeat_period'
            'match'
            'materialized'
            'max'
            'maxvalue'
            'mediumblob'
            'mediumint'
            'mediumtext'
            'merge'
            'middleint'
            'min'
            'minute'
            'minute_microsecond'
            'minute_second'
            'mod'
            'mode'
            'modifies'
            'modify'
            'month'
            'names'
            'national'
            'natural'
            'nchar'
            'nclob'
            'new'
            'next'
            'no'
            'no_write_to_binlog'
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
            'optimize'
            'option'
            'optionally'
            'or'
            'order'
            'ordinality'
            'out'
            'outer'
            'outfile'
            'over'
            'overlaps'
            'owned'
            'owner'
            'partition'
            'partitions'
            'percent'
            'perform'
            'placing'
            'plugins'
            'preceding'
            'precision'
            'prepare'
            'preserve'
            'primary'
            'prior'
            'privileges'
            'procedure'
            'processlist'
            'public'
            'purge'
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
            'regexp'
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
            'rlike'
            'role'
            'rollback'
            'rollup'
            'routine'
            'row'
            'rows'
            'rule'
            'savepoint'
            'schema'
            'schemas'
            'scroll'
            'search'
            'second'
            'second_microsecond'
            'security'
            'select'
            'separator'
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
            'signal'
            'similar'
            'simple'
            'smallint'
            'some'
            'spatial'
            'sql'
            'sql_big_result'
            'sql_calc_found_rows'
            'sql_small_result'
            'sqlstate'
            'ssl'
            'start'
            'starting'
            'statement'
            'statistics'
            'status'
            'storage'
            'stored'
            'straight_join'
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
            'terminated'
            'text'
            'then'
            'ties'
            'time'
            'timestamp'
            'tinyblob'
            'tinyint'
            'tinytext'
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
            'unlock'
            'unlogged'
            'unsigned'
            'until'
            'update'
            'usage'
            'use'
            'user'
            'using'
            'utc_date'
            'utc_time'
            'utc_timestamp'
            'uuid'
            'vacuum'
            'valid'
            'value'
            'values'
            'varbinary'
            'varchar'
            'variables'
            'varying'
            'verbose'
            'view'
            'views'
            'volatile'
            'warnings'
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
            'xor'
            'year'
            'year_month'
            'zerofill'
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
            ';'
            '//'
            '$$')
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
    '# Sample MySQL'
    'CREATE TABLE `point` ('
    '  id INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,'
    '  name VARCHAR(40) DEFAULT '#39'it\'#39's'#39
    ') ENGINE=InnoDB;'
    'SET @total := 0;'
    'SELECT `id`, name FROM `point` WHERE id > 0x1F LIMIT 10; -- comment')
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
  Extentions = 'mysql'
  LexerName = 'SQL::MySQL SQL'
  Notes.Strings = (
    'Keywords are compared without letter case and get token type 10.'
    'A CREATE statement is a range from the name it creates up to its closing delimiter;'
    'inside BEGIN ... END the'
    'delimiter does not close it (the end rule asks for CREATE as the innermost parent).'
    'END followed by IF, LOOP, WHILE, REPEAT or FOR closes nothing. Parentheses fold.'
    'Strings in single or double quotes with backslash escapes; identifiers'
    'in backquotes; "#" and "-- " start line comments; after END the usual'
    'DELIMITER replacements // and $$ end a statement.')
  LineComment = '-- '
  Charset = DEFAULT_CHARSET
end
